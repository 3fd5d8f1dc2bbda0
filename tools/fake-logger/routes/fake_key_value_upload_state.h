#pragma once

#include <QByteArray>
#include <QHash>

// The key/value table files uploaded to the fake logger: file name -> bytes, as sent.
struct FakeKeyValueUploadState
{
    QHash<QByteArray, QByteArray> files;
};
