#pragma once

#include "platform/file_opener.h"

#include <QStringList>

// A file opener for tests and the screenshot tool: remembers the paths it was asked to open.
class RecordingFileOpener : public FileOpener
{
public:
    Result<void> openFile(const QString &path) override
    {
        m_openedPaths.append(path);
        return {};
    }

    const QStringList &openedPaths() const { return m_openedPaths; }

private:
    QStringList m_openedPaths;
};
