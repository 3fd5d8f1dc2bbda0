/*
 * Each bound uses Qt's local start of day; the end is the next day's start less one second.
 */
#include "extension/local_day.h"

#include <QDateTime>

qint64 LocalDay::startSeconds(QDate day)
{
    return day.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
}

qint64 LocalDay::endSeconds(QDate day)
{
    return day.addDays(1).startOfDay(Qt::LocalTime).toSecsSinceEpoch() - 1;
}
