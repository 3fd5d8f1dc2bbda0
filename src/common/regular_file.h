#pragma once

#include "common/result.h"

#include <QFile>
#include <QString>

#include <memory>

// A file chosen by the user (a firmware package, a rating table) opened for reading, only when it
// is a regular file: a named pipe, a device or a folder is refused with a text for the user. The
// opening never waits, where opening a named pipe would wait for something to write into it.
Result<std::unique_ptr<QFile>> openRegularFile(const QString &path);

// "Not a regular file", in the current language.
QString notRegularFileText();
