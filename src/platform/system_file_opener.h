#pragma once

#include "platform/file_opener.h"

// The desktop's own way of opening a local file (QDesktopServices). Only an existing local file is
// handed over, always as a file URL, so a path can never be taken for a web address or a command.
class SystemFileOpener : public FileOpener
{
public:
    Result<void> openFile(const QString &path) override;
};
