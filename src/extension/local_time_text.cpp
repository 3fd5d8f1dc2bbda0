/*
 * Formats UTC instants as local "yyyy-MM-dd HH:mm:ss" text. localSeconds adds the zone offset
 * found at the start of the instant's quarter hour and caches it per quarter. text splits the
 * local second count into days and a second of the day, turns the days into a Gregorian date and
 * writes the digits into a 19-character string. Years outside 0-9999 go through QDateTime
 * formatting instead.
 */
#include "extension/local_time_text.h"

namespace {

constexpr qint64 quarterSeconds = 900;
constexpr qint64 daySeconds = 86'400;

qint64 floorDivide(qint64 value, qint64 divisor)
{
    // Rounds toward minus infinity: -1 divided by 900 gives -1, not 0, so a second before 1970
    // joins the quarter before it.
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// The civil date of a day count since 1970 (proleptic Gregorian calendar).
void civil(qint64 days, qint64 &year, int &month, int &day)
{
    days += 719'468;
    const qint64 era = floorDivide(days, 146'097);
    const qint64 dayOfEra = days - era * 146'097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // Years are counted from March, so January and February belong to the next civil year.
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

QString LocalTimeText::format(const QDateTime &time)
{
    return text(localSeconds(time.toSecsSinceEpoch()));
}

qint64 LocalTimeText::localSeconds(qint64 utcSeconds)
{
    const qint64 quarter = floorDivide(utcSeconds, quarterSeconds);
    if (const auto offset = m_offsets.constFind(quarter); offset != m_offsets.cend()) {
        return utcSeconds + *offset;
    }
    // Taken at the quarter's start and cached for every later second of that quarter.
    const int offset = QDateTime::fromSecsSinceEpoch(quarter * quarterSeconds, Qt::UTC).toLocalTime().offsetFromUtc();
    m_offsets.insert(quarter, offset);
    return utcSeconds + offset;
}

QString LocalTimeText::text(qint64 localSeconds)
{
    const qint64 days = floorDivide(localSeconds, daySeconds);
    const qint64 secondOfDay = localSeconds - days * daySeconds;
    qint64 year = 0;
    int month = 0;
    int day = 0;
    civil(days, year, month, day);
    // Beyond four digits the fixed layout does not fit; Qt's formatting handles those years.
    if (year < 0 || year > 9999) {
        return QDateTime::fromSecsSinceEpoch(localSeconds, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    QString result(19, Qt::Uninitialized);
    QChar *out = result.data();
    auto put = [&out](qint64 value, int digits) {
        for (int i = digits - 1; i >= 0; --i) {
            out[i] = QChar(u'0' + static_cast<char16_t>(value % 10));
            value /= 10;
        }
        out += digits;
    };
    put(year, 4);
    *out++ = u'-';
    put(month, 2);
    *out++ = u'-';
    put(day, 2);
    *out++ = u' ';
    put(secondOfDay / 3600, 2);
    *out++ = u':';
    put(secondOfDay / 60 % 60, 2);
    *out++ = u':';
    put(secondOfDay % 60, 2);
    return result;
}
