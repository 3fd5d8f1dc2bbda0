#pragma once

#include "common/result.h"

#include <QString>

// Opens a file with the application the operating system associates with it (a workbook, a saved
// chart image). Nothing waits for that application; the result says only whether the request was
// handed over, or why not.
class FileOpener
{
public:
    virtual ~FileOpener();

    virtual Result<void> openFile(const QString &path) = 0;
};
