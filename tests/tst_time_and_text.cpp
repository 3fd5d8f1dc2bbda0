#include "common/timer_intervals.h"
#include "components/turkish_character_formatter.h"
#include "extension/extended_date_time.h"
#include "extension/number_text.h"
#include "helpers/tools.h"

#include <QLineEdit>
#include <QTest>

#include <limits>

class TestTimeAndText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
    }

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
        if (seconds < 8'640'000'000'000) {
            QCOMPARE(dateTime->toString(Qt::ISODateWithMs), utc);
        }
    }

    void outOfRange_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("milliseconds");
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
        QVERIFY(dateTime.error().contains(QStringLiteral("RangeError")));
    }

    void toSeconds_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("fraction cut") << QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1, 999), Qt::UTC) << qint64(1);
        QTest::newRow("negative fraction toward zero")
            << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 500), Qt::UTC) << qint64(0);
        QTest::newRow("before epoch") << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 58), Qt::UTC) << qint64(-2);
        QTest::newRow("offset zone counts the instant")
            << QDateTime(QDate(2024, 5, 1), QTime(3, 0), QTimeZone(3 * 3600)) << qint64(1714521600);
    }

    void toSeconds()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(qint64, seconds);
        QCOMPARE(ExtendedDateTime::toSecondsSinceEpoch(dateTime), seconds);
        QCOMPARE(ExtendedDateTime::toSecondsSinceEpoch(dateTime.toLocalTime()), seconds);
    }

    void milliseconds()
    {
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
        QTest::newRow("not in the map") << QStringLiteral("ß é") << QStringLiteral("ß é");
    }

    void turkishCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QCOMPARE(TurkishCharacterFormatter::formatEditUpdate(typed), shown);

        QLineEdit field;
        field.setValidator(new TurkishCharacterFormatter(&field));
        // Typed one letter at a time, as a keyboard would.
        for (const QChar letter : typed) {
            field.insert(QString(letter));
        }
        QCOMPARE(field.text(), shown);
        QCOMPARE(field.cursorPosition(), shown.size());
    }

    void cursorStaysInTheMiddle()
    {
        QLineEdit field;
        field.setValidator(new TurkishCharacterFormatter(&field));
        field.insert(QStringLiteral("ab"));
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

    void realText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 75.0 << QStringLiteral("75.0");
        QTest::newRow("shortest round trip") << 0.1 + 0.2 << QStringLiteral("0.30000000000000004");
        QTest::newRow("fraction") << 12.5 << QStringLiteral("12.5");
        QTest::newRow("negative") << -3.25 << QStringLiteral("-3.25");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("-0.0");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
        QTest::newRow("large whole") << 123456789012.0 << QStringLiteral("123456789012.0");
        QTest::newRow("just below 1e21") << 1e20 << QStringLiteral("100000000000000000000.0");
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
    }
};

QTEST_MAIN(TestTimeAndText)
#include "tst_time_and_text.moc"
