/*
 * Data-driven Qt Test suite for time and text helpers: timer interval defaults and overrides,
 * epoch counts to UTC date-times with an error past the range limit, Turkish letter folding as a
 * static call and as a QLineEdit validator, whitespace tidying, shortening that keeps
 * user-perceived characters whole, real number text and number field parsing, end-of-day times
 * stored as UTC text but shown and picked in local time, and locale-independent capitals. Each
 * slot ending in _data declares columns and rows, and QTest runs the matching slot once per row,
 * which reads them with QFETCH. Shared state is process-wide: the TZ variable, saved at start and
 * restored at the end; overridden timer intervals, reset after every slot; and the default
 * QLocale, restored inside the one slot that changes it.
 */
#include "support/time_zone.h"

#include "common/timer_intervals.h"
#include "components/turkish_character_formatter.h"
#include "extension/end_of_day_time.h"
#include "extension/extended_date_time.h"
#include "extension/number_text.h"
#include "helpers/tools.h"

#include <QLineEdit>
#include <QTest>

#include <ctime>
#include <limits>
#include <optional>

namespace {

// Turkey: UTC+2 in 1970, UTC+3 all year since 2016. New York: UTC-5 in winter, UTC-4 in summer.
const QByteArray istanbul = "Europe/Istanbul";
const QByteArray newYork = "America/New_York";
// Fixed dates keep the zone offsets independent of the day the suite runs; turkishDay is used only
// with Istanbul rows.
const QDate turkishDay(2024, 3, 1);
// The same stored UTC text gives local times one hour apart on these two New York days, which is
// what separates the winter and summer rows.
const QDate winterDay(2024, 1, 15);
const QDate summerDay(2024, 7, 15);

} // namespace

// Registering std::optional with the meta-type system lets it be a QTest column type and be read
// back with QFETCH.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestTimeAndText : public QObject
{
    Q_OBJECT

private:
    // TZ as it was before the first slot, so later rows can switch zones without leaving the
    // process changed.
    QByteArray m_savedZone;

private Q_SLOTS:
    void initTestCase() { m_savedZone = qgetenv("TZ"); }
    void cleanupTestCase() { setTimeZone(m_savedZone); }
    // Runs after every slot even when a QCOMPARE fails and returns early, so an override set in a
    // failing row cannot leak into later slots.
    void cleanup() { TimerIntervals::resetAll(); }

    void timerIntervalDefaults_data()
    {
        QTest::addColumn<TimerInterval>("which");
        QTest::addColumn<int>("seconds");
        QTest::newRow("countdown tick") << TimerInterval::CountdownTick << 1;
        QTest::newRow("camera keep-alive") << TimerInterval::CameraKeepAlive << 120;
        QTest::newRow("alarm auto-check") << TimerInterval::AlarmAutoCheck << 30;
        QTest::newRow("gate polling") << TimerInterval::GatePolling << 3;
        QTest::newRow("refresh status") << TimerInterval::RefreshStatusClear << 2;
        QTest::newRow("snapshot reply head") << TimerInterval::SnapshotReplyHead << 60;
        QTest::newRow("stream reply head") << TimerInterval::StreamReplyHead << 30;
        QTest::newRow("map tile retry") << TimerInterval::MapTileRetry << 2;
        QTest::newRow("stream picture wait") << TimerInterval::StreamPictureWait << 30;
        QTest::newRow("freed memory quiet") << TimerInterval::FreedMemoryQuiet << 5;
        QTest::newRow("snapshot body") << TimerInterval::SnapshotBody << 60;
        QTest::newRow("stream first picture") << TimerInterval::StreamFirstPicture << 10;
    }

    // Each row checks the whole cycle for one interval: its default, an override of 5 ms, that the
    // default is unchanged by the override, and that resetAll brings the default back.
    void timerIntervalDefaults()
    {
        QFETCH(TimerInterval, which);
        QFETCH(int, seconds);
        QCOMPARE(TimerIntervals::interval(which), std::chrono::seconds(seconds));
        TimerIntervals::setInterval(which, std::chrono::milliseconds(5));
        QCOMPARE(TimerIntervals::interval(which), std::chrono::milliseconds(5));
        QCOMPARE(TimerIntervals::defaultInterval(which), std::chrono::seconds(seconds));
        TimerIntervals::resetAll();
        QCOMPARE(TimerIntervals::interval(which), std::chrono::seconds(seconds));
    }

    void fromSeconds_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("utc");
        QTest::newRow("epoch") << qint64(0) << QStringLiteral("1970-01-01T00:00:00.000Z");
        QTest::newRow("one second before") << qint64(-1) << QStringLiteral("1969-12-31T23:59:59.000Z");
        QTest::newRow("a logger time") << qint64(1700000000) << QStringLiteral("2023-11-14T22:13:20.000Z");
        // 8,640,000,000,000 seconds is 100,000,000 days of 86,400 seconds, the last accepted
        // instant; the same limit in milliseconds is 8,640,000,000,000,000.
        QTest::newRow("range limit") << qint64(8'640'000'000'000) << QStringLiteral("+275760-09-13T00:00:00.000Z");
    }

    void fromSeconds()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, utc);
        const Result<QDateTime> dateTime = ExtendedDateTime::fromSecondsSinceEpoch(seconds);
        QVERIFY(dateTime.has_value());
        QCOMPARE(dateTime->timeSpec(), Qt::UTC);
        QCOMPARE(dateTime->toMSecsSinceEpoch(), seconds * 1000);
        // At the limit only the millisecond count is compared; the text of that row is not
        // checked.
        if (seconds < 8'640'000'000'000) {
            QCOMPARE(dateTime->toString(Qt::ISODateWithMs), utc);
        }
    }

    void outOfRange_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("milliseconds");
        // One past the limit on each side, and the largest qint64 count of seconds, must each give
        // an error value instead of a date-time.
        QTest::newRow("seconds past the limit") << qint64(8'640'000'000'001) << false;
        QTest::newRow("seconds before the limit") << qint64(-8'640'000'000'001) << false;
        QTest::newRow("seconds at the type's end") << std::numeric_limits<qint64>::max() << false;
        QTest::newRow("milliseconds past the limit") << qint64(8'640'000'000'000'001) << true;
        QTest::newRow("milliseconds before the limit") << qint64(-8'640'000'000'000'001) << true;
    }

    void outOfRange()
    {
        QFETCH(qint64, count);
        QFETCH(bool, milliseconds);
        const Result<QDateTime> dateTime = milliseconds ? DateTimeJsonExtender::dateTimeFromJsonMSecs(count)
                                                        : ExtendedDateTime::fromSecondsSinceEpoch(count);
        QVERIFY(!dateTime.has_value());
        // The error is text and only has to mention RangeError somewhere in it.
        QVERIFY(dateTime.error().contains(QStringLiteral("RangeError")));
    }

    void toSeconds_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<qint64>("seconds");
        // The conversion truncates: 1.999 s after the epoch gives 1, not 2.
        QTest::newRow("fraction cut") << QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1, 999), Qt::UTC) << qint64(1);
        // -0.5 s truncates toward zero, giving 0 rather than -1.
        QTest::newRow("negative fraction toward zero")
            << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), Qt::UTC) << qint64(0);
        QTest::newRow("before epoch") << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 58), Qt::UTC) << qint64(-2);
        // 03:00 at UTC+3 is 00:00 UTC on 2024-05-01, 1714521600 seconds; the instant counts, not
        // the wall clock of the offset zone.
        QTest::newRow("offset zone counts the instant")
            << QDateTime(QDate(2024, 5, 1), QTime(3, 0), QTimeZone(3 * 3600)) << qint64(1714521600);
    }

    void toSeconds()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(qint64, seconds);
        QCOMPARE(ExtendedDateTime::toSecondsSinceEpoch(dateTime), seconds);
        // The same instant moved to local time must give the same count, whatever TZ is set when
        // this runs.
        QCOMPARE(ExtendedDateTime::toSecondsSinceEpoch(dateTime.toLocalTime()), seconds);
    }

    void milliseconds()
    {
        // 1500 ms lands on 1.500 s, so the millisecond part must survive into the text.
        const Result<QDateTime> dateTime = DateTimeJsonExtender::dateTimeFromJsonMSecs(1500);
        QVERIFY(dateTime.has_value());
        QCOMPARE(dateTime->timeSpec(), Qt::UTC);
        QCOMPARE(dateTime->toString(Qt::ISODateWithMs), QStringLiteral("1970-01-01T00:00:01.500Z"));
    }

    void turkishCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Şişli Çığ") << QStringLiteral("Şişli Çığ") << QStringLiteral("Sisli Cig");
        QTest::newRow("every letter") << QStringLiteral("ıİçÇşŞğĞüÜöÖâÂîÎûÛëË")
                                      << QStringLiteral("iIcCsSgGuUoOaAiIuUeE");
        // Letters outside the map, such as ß and é, pass through unchanged.
        QTest::newRow("not in the map") << QStringLiteral("ß é") << QStringLiteral("ß é");
    }

    void turkishCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(TurkishCharacterFormatter::formatEditUpdate(typed), shown);

        QLineEdit field;
        // The field is the validator's parent and so deletes it with itself.
        field.setValidator(new TurkishCharacterFormatter(&field));
        // Typed one letter at a time, as a keyboard would.
        for (const QChar letter : typed) {
            // Each single-letter insert goes through the validator, which must replace a Turkish
            // letter where it is typed.
            field.insert(QString(letter));
        }
        QCOMPARE(field.text(), shown);
        // The text keeps its length, so after the last replacement the cursor must sit at the end,
        // shown.size() units in.
        QCOMPARE(field.cursorPosition(), shown.size());
    }

    void cursorStaysInTheMiddle()
    {
        QLineEdit field;
        field.setValidator(new TurkishCharacterFormatter(&field));
        field.insert(QStringLiteral("ab"));
        // The cursor sits between a and b, so the replacement must happen at the insertion point,
        // not at the end.
        field.setCursorPosition(1);
        field.insert(QStringLiteral("ş"));
        QCOMPARE(field.text(), QStringLiteral("asb"));
        QCOMPARE(field.cursorPosition(), 2);
    }

    void removeWhiteSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tidy");
        QTest::newRow("runs and ends") << QStringLiteral("  a \t\n b  ") << QStringLiteral("a b");
        // U+00A0 no-break space and U+2003 em space count as blanks and fold into one plain space.
        QTest::newRow("unicode blank") << QStringLiteral("a\u00A0\u2003b") << QStringLiteral("a b");
        QTest::newRow("only blanks") << QStringLiteral(" \t ") << QString();
        QTest::newRow("nothing to do") << QStringLiteral("abc") << QStringLiteral("abc");
    }

    void removeWhiteSpace()
    {
        QFETCH(QString, text);
        QFETCH(QString, tidy);
        QCOMPARE(Tools::removeWhiteSpace(text), tidy);
    }

    // A cut text ends in "…" after the last whole character that fits, whatever the character is
    // made of; the cut looks only near where it falls, and still sees a flag's pairing from the
    // start of a long run of flags, or a letter far before a long run of accents.
    void shortenedKeepsCharactersWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("cut");

        // U+2026 is a single-character ellipsis, one UTF-16 unit.
        const QString ellipsis(QChar(0x2026));
        QString flags;
        // Each flag is two regional indicator symbols of two UTF-16 units each, so 100 flags take
        // 400 units.
        for (int flag = 0; flag < 100; ++flag) {
            flags += QStringLiteral("\U0001F1F9\U0001F1F7");
        }
        // A text exactly as long as the maximum comes back unchanged, with no ellipsis.
        QTest::newRow("fits") << QStringLiteral("Karasu") << 6 << QStringLiteral("Karasu");
        // maximum counts UTF-16 units including the ellipsis: 5 letters plus … makes 6.
        QTest::newRow("plain letters") << QStringLiteral("Karasu Barajı") << 6 << QStringLiteral("Karas") + ellipsis;
        // With a maximum of 0 there is no room even for the ellipsis, so the result is empty.
        QTest::newRow("no room") << QStringLiteral("Karasu") << 0 << QString();
        // 3 units are left before the ellipsis; the emoji takes 2, so keeping its first half would
        // split it, and it is dropped.
        QTest::newRow("surrogate pair") << QStringLiteral("ab\U0001F600cd") << 4 << QStringLiteral("ab") + ellipsis;
        QTest::newRow("accent and its letter")
            << QStringLiteral("Cafe\u0301 au lait") << 5 << QStringLiteral("Caf") + ellipsis;
        QTest::newRow("flag") << QStringLiteral("ab\U0001F1F9\U0001F1F7cd") << 5 << QStringLiteral("ab") + ellipsis;
        // 202 units are left, which falls after the first half of the 51st flag, so the result
        // keeps the first 50 flags, 200 units.
        QTest::newRow("flag in a long run of flags") << flags << 203 << flags.left(200) + ellipsis;
        // The family is 8 units joined by U+200D; 5 units would keep the first person and a
        // joiner, so the whole family goes.
        QTest::newRow("family after its first person")
            << QStringLiteral("ab\U0001F468\u200D\U0001F469\u200D\U0001F467cd") << 6 << QStringLiteral("ab") + ellipsis;
        // The skin-tone modifier belongs to the thumb before it, so the thumb cannot stay alone.
        QTest::newRow("skin tone") << QStringLiteral("ab\U0001F44D\U0001F3FDcd") << 5
                                   << QStringLiteral("ab") + ellipsis;
        // x and its 200 accents form one character of 201 units; the cut at 149 falls deep inside
        // the accents, so x goes with them.
        QTest::newRow("accents longer than the look")
            << QStringLiteral("ab") + QStringLiteral("x") + QString(200, QChar(0x0301)) + QStringLiteral("yz") << 150
            << QStringLiteral("ab") + ellipsis;
        // CR followed by LF counts as one character, so CR cannot stay alone.
        QTest::newRow("CR LF") << QStringLiteral("ab\r\ncd") << 4 << QStringLiteral("ab") + ellipsis;
        // A leading jamo followed by a vowel jamo forms one syllable, so the first consonant
        // cannot stay without its vowel.
        QTest::newRow("Hangul letters") << QStringLiteral("ab\u1100\u1161\u1102\u1161") << 4
                                        << QStringLiteral("ab") + ellipsis;
        // When no whole character fits before the ellipsis, only the ellipsis remains.
        QTest::newRow("nothing whole fits")
            << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") << 4 << ellipsis;
    }

    void shortenedKeepsCharactersWhole()
    {
        QFETCH(QString, text);
        QFETCH(int, maximum);
        QFETCH(QString, cut);
        QCOMPARE(Tools::shortened(text, maximum), cut);
    }

    void realText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // Whole numbers keep a trailing .0, so the text still reads as a real.
        QTest::newRow("whole") << 75.0 << QStringLiteral("75.0");
        // The fewest digits that read back as the same double are written, so 0.1 + 0.2 shows its
        // true value.
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << QStringLiteral("0.30000000000000004");
        QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("negative") << -3.25 << QStringLiteral("-3.25");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("-0.0");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
        QTest::newRow("large whole") << 123456789012.0 << QStringLiteral("123456789012.0");
        QTest::newRow("just below 1e21") << 1e20 << QStringLiteral("100000000000000000000.0");
        // Exponent form starts at 1e21 and below 1e-6, with an explicit + on positive exponents
        // and no leading zeros.
        QTest::newRow("1e21") << 1e21 << QStringLiteral("1e+21");
        QTest::newRow("1.5e22") << 1.5e22 << QStringLiteral("1.5e+22");
        QTest::newRow("1e-6 stays plain") << 1e-6 << QStringLiteral("0.000001");
        QTest::newRow("1e-7") << 1e-7 << QStringLiteral("1e-7");
        QTest::newRow("-2.5e-8") << -2.5e-8 << QStringLiteral("-2.5e-8");
        QTest::newRow("small plain") << 0.001234 << QStringLiteral("0.001234");
    }

    void realText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatReal(value), text);
        QCOMPARE(text.toDouble(), value);
        // A stored real shown in a form's field reads back unchanged on Apply.
        QCOMPARE(readRealText(text), std::optional<double>(value));
    }

    void readingNumberFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("real");
        QTest::addColumn<std::optional<qint64>>("integer");
        const std::optional<double> noReal;
        const std::optional<qint64> noInteger;
        // Each row gives the text's reading as a real and as an integer; an empty optional means
        // the text is rejected.
        QTest::newRow("digits") << QStringLiteral("42") << std::optional<double>(42) << std::optional<qint64>(42);
        QTest::newRow("leading zeros") << QStringLiteral("0600") << std::optional<double>(600)
                                       << std::optional<qint64>(600);
        QTest::newRow("negative") << QStringLiteral("-5") << std::optional<double>(-5) << std::optional<qint64>(-5);
        QTest::newRow("plus sign") << QStringLiteral("+7") << std::optional<double>(7) << std::optional<qint64>(7);
        // Anything with a point or an exponent is a real only; the integer reader rejects it.
        QTest::newRow("fraction") << QStringLiteral("-12.3456") << std::optional<double>(-12.3456) << noInteger;
        QTest::newRow("trailing point") << QStringLiteral("1.") << std::optional<double>(1) << noInteger;
        QTest::newRow("leading point") << QStringLiteral(".5") << std::optional<double>(0.5) << noInteger;
        QTest::newRow("minus and point") << QStringLiteral("-.5") << std::optional<double>(-0.5) << noInteger;
        QTest::newRow("exponent") << QStringLiteral("1e+21") << std::optional<double>(1e21) << noInteger;
        QTest::newRow("empty") << QString() << noReal << noInteger;
        QTest::newRow("lone minus") << QStringLiteral("-") << noReal << noInteger;
        QTest::newRow("lone point") << QStringLiteral(".") << noReal << noInteger;
        QTest::newRow("minus point") << QStringLiteral("-.") << noReal << noInteger;
        QTest::newRow("two points") << QStringLiteral("1.2.3") << noReal << noInteger;
        QTest::newRow("inner minus") << QStringLiteral("1-2") << noReal << noInteger;
        // Only a point separates decimals; a comma or digit grouping is rejected.
        QTest::newRow("comma") << QStringLiteral("1,5") << noReal << noInteger;
        QTest::newRow("grouping") << QStringLiteral("1,000") << noReal << noInteger;
        // Nothing is trimmed, so a leading blank rejects the text.
        QTest::newRow("blank") << QStringLiteral(" 1") << noReal << noInteger;
        QTest::newRow("infinity") << QStringLiteral("inf") << noReal << noInteger;
        QTest::newRow("nan") << QStringLiteral("nan") << noReal << noInteger;
        // A value too large for a double is rejected rather than read as infinity.
        QTest::newRow("beyond a double") << QStringLiteral("1e400") << noReal << noInteger;
        QTest::newRow("hexadecimal") << QStringLiteral("0x10") << noReal << noInteger;
        // Only ASCII digits count; an Arabic-Indic three is rejected.
        QTest::newRow("arabic digit") << QStringLiteral("\u0663") << noReal << noInteger;
        // A whole number past 64 bits stays on its side of every bound.
        QTest::newRow("beyond 64 bits") << QStringLiteral("9223372036854775808")
                                        << std::optional<double>(9223372036854775808.0)
                                        << std::optional<qint64>(std::numeric_limits<qint64>::max());
    }

    void readingNumberFields()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, real);
        QFETCH(std::optional<qint64>, integer);
        QCOMPARE(readRealText(text), real);
        QCOMPARE(parseInteger(text), integer);
    }

    void endOfDayTimeShown_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("default, today's offset")
            << istanbul << turkishDay << QStringLiteral("20:59:00Z") << QStringLiteral("23 : 59");
        QTest::newRow("no leading zeros")
            << istanbul << turkishDay << QStringLiteral("05:05:00Z") << QStringLiteral("8 : 5");
        QTest::newRow("next local day") << istanbul << turkishDay << QStringLiteral("22:30:00Z")
                                        << QStringLiteral("1 : 30");
        QTest::newRow("without Z: local")
            << istanbul << turkishDay << QStringLiteral("20:59:00") << QStringLiteral("20 : 59");
        QTest::newRow("named offset") << istanbul << turkishDay << QStringLiteral("17:59:00+03:00")
                                      << QStringLiteral("17 : 59");
        QTest::newRow("winter") << newYork << winterDay << QStringLiteral("20:59:00Z") << QStringLiteral("15 : 59");
        QTest::newRow("summer") << newYork << summerDay << QStringLiteral("20:59:00Z") << QStringLiteral("16 : 59");
        // 02:00Z minus 5 hours wraps back to 21:00 on the previous local day, shown as "21 : 0".
        QTest::newRow("previous local day")
            << newYork << winterDay << QStringLiteral("02:00:00Z") << QStringLiteral("21 : 0");
        QTest::newRow("empty") << istanbul << turkishDay << QString() << QString();
        QTest::newRow("not a time") << istanbul << turkishDay << QStringLiteral("gün sonu") << QString();
        QTest::newRow("hour 25") << istanbul << turkishDay << QStringLiteral("25:00:00Z") << QString();
        // A leading blank makes the text unreadable.
        QTest::newRow("blank before") << istanbul << turkishDay << QStringLiteral(" 20:59:00Z") << QString();
    }

    void endOfDayTimeShown()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, today);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The zone is switched for every row, and the date passed as today picks which offset
        // applies.
        setTimeZone(zone);
        const std::optional<QTime> local = EndOfDayTime::toLocal(stored, today);
        // An empty expected text stands for a rejected stored value, so the result must then be
        // empty too.
        QCOMPARE(local.has_value(), !shown.isEmpty());
        if (local) {
            QCOMPARE(EndOfDayTime::displayText(*local), shown);
        }
    }

    void endOfDayTimeStored_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QTime>("picked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("default") << istanbul << turkishDay << QTime(23, 59) << QStringLiteral("20:59:00Z");
        // 01:30 at UTC+3 is 22:30 UTC on the day before; only the time is stored.
        QTest::newRow("previous UTC day") << istanbul << turkishDay << QTime(1, 30) << QStringLiteral("22:30:00Z");
        QTest::newRow("midnight UTC") << istanbul << turkishDay << QTime(3, 0) << QStringLiteral("00:00:00Z");
        // Stored text has two digits each for hour and minute, seconds written as 00, and a
        // trailing Z.
        QTest::newRow("two digits each") << istanbul << turkishDay << QTime(8, 5) << QStringLiteral("05:05:00Z");
        // Seconds in the picked time are dropped, not rounded: 08:05:42 stores as 05:05.
        QTest::newRow("seconds dropped") << istanbul << turkishDay << QTime(8, 5, 42) << QStringLiteral("05:05:00Z");
        // 23:59 at UTC-5 is 04:59 UTC the next day.
        QTest::newRow("winter, next UTC day") << newYork << winterDay << QTime(23, 59) << QStringLiteral("04:59:00Z");
        QTest::newRow("summer") << newYork << summerDay << QTime(16, 59) << QStringLiteral("20:59:00Z");
    }

    void endOfDayTimeStored()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, today);
        QFETCH(QTime, picked);
        QFETCH(QString, stored);
        setTimeZone(zone);
        QCOMPARE(EndOfDayTime::fromLocal(picked, today), stored);
        // What is stored is shown again as the minute that was picked.
        QCOMPARE(EndOfDayTime::toLocal(stored, today), std::optional<QTime>(QTime(picked.hour(), picked.minute())));
    }

    // Texts shown in capitals read the same in both languages, even with Turkish as the locale.
    void capitalsIgnoreTheLanguage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("dotted i") << QStringLiteral("Aktif") << QStringLiteral("AKTIF");
        QTest::newRow("dotless i") << QStringLiteral("Pasıf") << QStringLiteral("PASIF");
        QTest::newRow("turkish letters") << QStringLiteral("Sensör'e Özel Ayarlar")
                                         << QStringLiteral("SENSÖR'E ÖZEL AYARLAR");
        QTest::newRow("digits stay") << QStringLiteral("Sensor - 3 general sensor settings")
                                     << QStringLiteral("SENSOR - 3 GENERAL SENSOR SETTINGS");
    }

    void capitalsIgnoreTheLanguage()
    {
        QFETCH(QString, text);
        QFETCH(QString, capitals);
        const QLocale saved;
        // A Turkish default locale is the case where locale-aware upper-casing would turn i into
        // İ.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        const QString result = Tools::toUpperInvariant(text);
        // The default is restored before comparing, because a failing QCOMPARE returns from the
        // slot and would leave Turkish set for later slots.
        QLocale::setDefault(saved);
        QCOMPARE(result, capitals);
    }
};

// QTEST_MAIN supplies main, creates the application object the line edits need, and runs every
// private slot in declaration order.
QTEST_MAIN(TestTimeAndText)
#include "tst_time_and_text.moc"
