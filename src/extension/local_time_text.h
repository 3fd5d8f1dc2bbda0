#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// "yyyy-MM-dd HH:mm:ss" of a UTC time in the computer's time zone, the fraction of a second cut
// off, for tables that sort their times as text. Offsets are multiples of a quarter of an hour and
// so are the instants they change at, so one offset serves a whole quarter: a week of records needs
// a few hundred time-zone lookups instead of one per record. One object per batch of rows.
class LocalTimeText
{
public:
    QString format(const QDateTime &time);
    // The same in two steps: the wall-clock second of the computer's time zone at a UTC second,
    // which sorts as the text does, and the text of such a second.
    qint64 localSeconds(qint64 utcSeconds);
    static QString text(qint64 localSeconds);

private:
    QHash<qint64, int> m_offsets;
};
