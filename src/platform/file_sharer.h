#pragma once

#include <QString>
#include <QtGlobal>

// The operating system's share facility: hands one file, with a text to go with it, to whatever the
// user picks to share it with.
class FileSharer
{
public:
    virtual ~FileSharer();

    // False when the system offers no way to share a file; then nothing happens, and callers show
    // nothing either.
    virtual bool shareFile(const QString &path, const QString &text) = 0;

protected:
    FileSharer() = default;

private:
    // An implementation is used through this interface only: a copy would be sliced.
    Q_DISABLE_COPY_MOVE(FileSharer)
};
