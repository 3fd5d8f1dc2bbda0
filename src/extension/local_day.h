#pragma once

#include <QDate>

// A picked calendar day as a range of whole seconds since 1970, in the computer's time zone:
// from the first second of the day to its last, whatever length daylight saving gives the day.
namespace LocalDay {

qint64 startSeconds(QDate day);
qint64 endSeconds(QDate day);

} // namespace LocalDay
