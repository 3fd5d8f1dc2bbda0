#pragma once

#include <QDate>
#include <QString>

#include <limits>

// Turns times stored as whole UTC seconds into the computer's local calendar day and clock minute.
// A workbook export converts every record's time; asking the time zone for each one would cost more
// than writing the workbook, so the zone's offset is looked up once per UTC hour and reused for the
// whole hour when it is the same at the hour's first and last second (for the whole UTC day when
// it is the same at the day's first and last second: a zone changes its offset at most once a day).
class LocalClock
{
public:
    struct Moment
    {
        qint64 day = 0; // local days since 1970-01-01
        int minuteOfDay = 0; // 0 to 1439

        QDate date() const;
        // Local minutes since 1970-01-01 00:00: equal for two times in the same local minute.
        qint64 minute() const { return day * 1440 + minuteOfDay; }
        // A number that is equal for two times in the same local month.
        int monthKey() const;
    };

    Moment at(qint64 utcSeconds);

    static QString dateText(const Moment &moment); // "yyyy-MM-dd"
    static QString timeText(const Moment &moment); // "HH:mm"
    static QString monthText(const Moment &moment); // "yyyy-MM"

private:
    int offsetAt(qint64 utcSeconds);

    qint64 m_day = std::numeric_limits<qint64>::min();
    bool m_dayHasOneOffset = false;
    int m_dayOffset = 0;
    qint64 m_hour = std::numeric_limits<qint64>::min();
    bool m_hourHasOneOffset = false;
    int m_hourOffset = 0;
};
