#pragma once

#include <QDateTime>
#include <QString>

// ISO-8601 text of the UTC instant with milliseconds and a closing "Z":
// "2024-03-01T12:00:00.000Z". Years outside 0000-9999 take a sign and six digits
// ("+010000-01-01T00:00:00.000Z"), where a plain ISO text would come out empty.
QString isoDateTimeText(const QDateTime &dateTime);
