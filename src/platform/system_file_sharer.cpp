/*
 * Reports sharing unavailable for every path and text, doing nothing.
 */
#include "platform/system_file_sharer.h"

bool SystemFileSharer::shareFile(const QString &path, const QString &text)
{
    Q_UNUSED(path);
    Q_UNUSED(text);
    return false;
}
