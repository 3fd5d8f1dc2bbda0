#pragma once

#include "platform/file_sharer.h"

// The desktops this program runs on give a program no share facility it can hand a file to: Linux
// desktops have no common one, and the Windows share sheet is reached only through the Windows
// Runtime, which this program does not use. So sharing does nothing and says so.
class SystemFileSharer : public FileSharer
{
public:
    bool shareFile(const QString &path, const QString &text) override;
};
