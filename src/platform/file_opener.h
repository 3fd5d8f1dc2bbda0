#pragma once

#include "common/result.h"

#include <QString>
#include <QtGlobal>

// Opens a file with the application the operating system associates with it (a workbook, a saved
// chart image). Nothing waits for that application; the result says only whether the request was
// handed over, or why not.
class FileOpener
{
public:
    virtual ~FileOpener();

    virtual Result<void> openFile(const QString &path) = 0;

protected:
    FileOpener() = default;

private:
    // An implementation is used through this interface only: a copy would be sliced.
    Q_DISABLE_COPY_MOVE(FileOpener)
};
