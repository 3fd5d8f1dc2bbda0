// The rules behind the alarm editor that need no screen: the SMS number list, the input filters of
// its fields and the names of the channels an alarm can watch.

#include "apimodels/device_setup_detail.h"
#include "components/text_input_filter.h"
#include "helpers/alarm_channel_description.h"
#include "helpers/sms_numbers.h"
#include "l10n/app_localizations.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Builds a setup with one channel for each lookup case. Channel 1 uses a physical sensor of a
// named type, channel 2 a sensor whose type the rows expect to have no name, and channel 3 sensor
// id 1001, which is both physical and virtual. Channel 4 names a sensor absent from the setup, and
// a second channel reuses id 1.
DeviceSetupDetail setupFixture()
{
    DeviceSetupDetail setup;
    DeviceSensor probe;
    probe.sensorId = 1;
    probe.sensorType = 3; // Korvalis Pelkan-3
    DeviceSensor unknownType;
    unknownType.sensorId = 2;
    unknownType.sensorType = 250;
    DeviceSensor sharedId;
    sharedId.sensorId = 1001;
    sharedId.sensorType = 3;
    setup.sensors = { probe, unknownType, sharedId };
    DeviceVirtualSensor flow;
    flow.sensorId = 1001;
    flow.sensorType = 1; // ABAK Tablosu Seviye/Debi
    DeviceVirtualSensor unknownVirtual;
    // A virtual sensor shares id 1 with the physical probe, yet the row for channel 1 still
    // expects the probe's type name.
    unknownVirtual.sensorId = 1;
    unknownVirtual.sensorType = 250;
    setup.virtualSensors = { flow, unknownVirtual };
    const auto channel = [](int id, const char *name, int sensorId) {
        DeviceChannel result;
        result.id = id;
        result.name = QString::fromUtf8(name);
        result.sensorId = sensorId;
        return result;
    };
    setup.channels = { channel(1, "Su Seviyesi", 1), channel(2, "Sıcaklık", 2), channel(3, "Debi", 1001),
        channel(4, "Kayıp", 77), channel(1, "Tekrar", 2) };
    return setup;
}

using Filters = QList<TextInputFilter::Filter>;

// A name field: at most 50 characters, Turkish letters made plain, then only ASCII letters, digits
// and spaces kept.
Filters nameFilters()
{
    return { TextInputFilter::maxLength(50), TextInputFilter::turkishCharacters(),
        TextInputFilter::keepOnly(QRegularExpression(QStringLiteral("[0-9a-zA-Z ]"))) };
}

// Only the leading match is kept: an optional minus, digits, an optional point and up to four
// decimals. For example, "-0.12345" keeps "-0.1234" and "1e5" keeps "1".
Filters decimalFilters()
{
    return { TextInputFilter::leadingMatch(QRegularExpression(QStringLiteral("^-?[0-9]*\\.?[0-9]{0,4}"))) };
}

// A stage field: at most five characters, digits only.
Filters stageFilters()
{
    return { TextInputFilter::maxLength(5), TextInputFilter::digitsOnly() };
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a list of filters as a column value.
Q_DECLARE_METATYPE(Filters)

class TestAlarmRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected texts below, such as "N/A" and the placeholder for no channel, are the English
    // ones.
    void initTestCase() { AppLocalizations::setCurrentLanguage(QStringLiteral("en")); }

    void splitAndJoin_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("numbers");

        QTest::newRow("empty text, no numbers") << QString() << QStringList();
        QTest::newRow("one") << QStringLiteral("+905551112233") << QStringList { QStringLiteral("+905551112233") };
        QTest::newRow("two") << QStringLiteral("+905551112233,+4915112345678")
                             << QStringList { QStringLiteral("+905551112233"), QStringLiteral("+4915112345678") };
    }

    // Each row is checked in both directions, so join must give back the stored text exactly:
    // comma-separated, without blanks, and empty for no numbers.
    void splitAndJoin()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, numbers);
        QCOMPARE(SmsNumbers::split(stored), numbers);
        QCOMPARE(SmsNumbers::join(numbers), stored);
    }

    void paste_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("after");

        const QString first = QStringLiteral("+905551112233");
        const QString second = QStringLiteral("+905324445566");
        // Four pieces give two numbers: the blanks inside the second are dropped, and the piece
        // without a plus and the repeated one add nothing.
        QTest::newRow("valid, with blanks, without plus, repeated")
            << QStringList() << QStringLiteral("+905551112233,+90 532 444 55 66,905551112233,+905551112233")
            << QStringList { first, second };
        QTest::newRow("white space around a piece")
            << QStringList() << QStringLiteral("\t+905551112233\n") << QStringList { first };
        // Fifteen characters, counting the plus, is the longest number taken; one more and the
        // piece is refused.
        QTest::newRow("15 characters fit")
            << QStringList() << QStringLiteral("+12345678901234") << QStringList { QStringLiteral("+12345678901234") };
        QTest::newRow("16 characters do not") << QStringList() << QStringLiteral("+123456789012345") << QStringList();
        // Each piece is judged on its own: a lone plus, letters, a dash and an empty piece are all
        // refused.
        QTest::newRow("a plus alone, letters, an empty piece")
            << QStringList() << QStringLiteral("+,+90abc,,+90-555") << QStringList();
        QTest::newRow("what was copied is there already")
            << QStringList { first, second } << SmsNumbers::join({ first, second }) << QStringList { first, second };
        // New numbers are appended after the ones already there.
        QTest::newRow("added after what is there") << QStringList { second } << first << QStringList { second, first };
        QTest::newRow("empty clipboard text") << QStringList { first } << QString() << QStringList { first };
    }

    void paste()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, pasted);
        QFETCH(QStringList, after);
        QCOMPARE(SmsNumbers::withPasted(before, pasted), after);
    }

    void inputFilters_data()
    {
        QTest::addColumn<Filters>("filters");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("shown");

        // Forty-nine characters plus one reach the 50-character limit exactly.
        const QString fortyNine(49, QLatin1Char('a'));
        QTest::newRow("name: Turkish letters become plain")
            << nameFilters() << QString() << QStringLiteral("Şığ Ğöç İÜ") << QStringLiteral("Sig Goc IU");
        QTest::newRow("name: other characters go")
            << nameFilters() << QString() << QStringLiteral("Debi-é_1!") << QStringLiteral("Debi1");
        QTest::newRow("name: the 50th character is taken")
            << nameFilters() << fortyNine << fortyNine + QLatin1Char('b') << fortyNine + QLatin1Char('b');
        // An edit that would make a full name longer is refused as a whole and leaves the earlier
        // text. A paste into an empty field, two rows below, is cut to 50 instead.
        QTest::newRow("name: the 51st is refused")
            << nameFilters() << fortyNine + QLatin1Char('b') << QLatin1Char('x') + fortyNine + QLatin1Char('b')
            << fortyNine + QLatin1Char('b');
        QTest::newRow("name: a long paste is cut")
            << nameFilters() << QString() << QString(60, QLatin1Char('c')) << QString(50, QLatin1Char('c'));
        QTest::newRow("decimal: four decimals at most")
            << decimalFilters() << QString() << QStringLiteral("-0.12345") << QStringLiteral("-0.1234");
        QTest::newRow("decimal: the rest after a second point")
            << decimalFilters() << QString() << QStringLiteral("12.3.4") << QStringLiteral("12.3");
        QTest::newRow("decimal: a lone minus stays")
            << decimalFilters() << QString() << QStringLiteral("-") << QStringLiteral("-");
        QTest::newRow("decimal: nothing before a letter")
            << decimalFilters() << QString() << QStringLiteral("a12") << QString();
        QTest::newRow("decimal: no exponent")
            << decimalFilters() << QString() << QStringLiteral("1e5") << QStringLiteral("1");
        QTest::newRow("stage: digits only")
            << stageFilters() << QString() << QStringLiteral("1a2-3") << QStringLiteral("123");
        // The earlier five digits stay when a sixth would pass the limit.
        QTest::newRow("stage: a sixth digit is refused")
            << stageFilters() << QStringLiteral("12345") << QStringLiteral("123456") << QStringLiteral("12345");
        // A digit from another script is dropped, so only ASCII digits count.
        QTest::newRow("digits: no other digit forms")
            << Filters { TextInputFilter::digitsOnly() } << QString() << QStringLiteral("1٢3") << QStringLiteral("13");
    }

    void inputFilters()
    {
        QFETCH(Filters, filters);
        QFETCH(QString, before);
        QFETCH(QString, edited);
        QFETCH(QString, shown);
        // apply gets the text before the edit as well as the edited text, because a refused edit
        // yields the earlier one.
        QCOMPARE(TextInputFilter::apply(filters, before, edited), shown);
    }

    void channelDescriptions_data()
    {
        QTest::addColumn<int>("channelId");
        QTest::addColumn<QString>("tableCell");
        QTest::addColumn<QString>("listEntry");

        QTest::newRow("physical sensor of a known type") << 1 << QStringLiteral("Su Seviyesi [Korvalis Pelkan-3]")
                                                         << QStringLiteral("Su Seviyesi [Korvalis Pelkan-3]");
        // For a type without a name, the table cell shows empty brackets while the list entry
        // shows "N/A".
        QTest::newRow("sensor of an unknown type")
            << 2 << QStringLiteral("Sıcaklık []") << QStringLiteral("Sıcaklık [N/A]");
        QTest::newRow("a virtual sensor's type wins") << 3 << QStringLiteral("Debi [ABAK Tablosu Seviye/Debi]")
                                                      << QStringLiteral("Debi [ABAK Tablosu Seviye/Debi]");
        QTest::newRow("sensor missing from the setup")
            << 4 << QStringLiteral("Kayıp []") << QStringLiteral("Kayıp [N/A]");
        // An unknown or unchosen channel asks for a choice in the table and gives an empty list
        // entry.
        QTest::newRow("no such channel") << 9 << QStringLiteral("Please Make a Choice!") << QString();
        QTest::newRow("no channel chosen") << -1 << QStringLiteral("Please Make a Choice!") << QString();
    }

    void channelDescriptions()
    {
        QFETCH(int, channelId);
        QFETCH(QString, tableCell);
        QFETCH(QString, listEntry);
        // Each row checks both texts for the same channel id against the same setup.
        const DeviceSetupDetail setup = setupFixture();
        QCOMPARE(AlarmChannelDescription::tableCell(setup, channelId), tableCell);
        QCOMPARE(AlarmChannelDescription::listEntry(setup, channelId), listEntry);
    }
};

// Runs without a GUI application, as none of these checks needs a screen.
QTEST_GUILESS_MAIN(TestAlarmRules)
#include "tst_alarm_rules.moc"
