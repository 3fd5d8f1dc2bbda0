#pragma once

#include "platform/file_sharer.h"

#include <QList>

// A share facility for tests and the screenshot tool: remembers what it was handed and answers as
// told (shared by default; false stands for a system without sharing).
class RecordingFileSharer : public FileSharer
{
public:
    struct Shared
    {
        QString path;
        QString text;
    };

    bool shareFile(const QString &path, const QString &text) override
    {
        if (!m_available) {
            return false;
        }
        m_shared.append({ path, text });
        return true;
    }

    void setAvailable(bool available) { m_available = available; }
    const QList<Shared> &shared() const { return m_shared; }

private:
    QList<Shared> m_shared;
    bool m_available = true;
};
