/*
 * Tests each dashboard card on its own, checking the texts, colours, ring and bar values,
 * clipboard contents and frame pixels it shows. Every card shares one ColorNotifire theme. A card
 * is either bound to a DeviceManagerNotifier through DeviceCardsBinding (the BoundCards helper) or
 * fed directly through its own setters. The helpers sampleStatus, channel and alarm build fixed
 * inputs whose numbers the expected strings are derived from. init resets the language to English
 * and reloads measurements before every test, because some data rows switch to Turkish and that
 * state would otherwise carry into later tests.
 */
#include "components/dashboard/alarm_situations.h"
#include "components/dashboard/batary_situation.h"
#include "components/dashboard/coordinate_info_and_record_status.h"
#include "components/dashboard/device_cards_binding.h"
#include "components/dashboard/device_read_value.h"
#include "components/dashboard/is_panel_door_open.h"
#include "components/dashboard/network_interfaces_info.h"
#include "components/dashboard/solar_panel_situation.h"
#include "components/dashboard/station_info.h"
#include "components/dashboard/storage_indicator.h"
#include "components/linear_percent_bar.h"
#include "components/percent_ring.h"
#include "constants/measurement_manager.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "support/test_environment.h"

#include "support/checked_child.h"
#include "support/label_lookup.h"
#include <QClipboard>
#include <QGuiApplication>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

using Storages = std::optional<QList<StorageStatus>>;
// Lets QTest::addColumn and QFETCH carry the optional storage list as a data column; without the
// metatype, storage_data would not compile.
Q_DECLARE_METATYPE(Storages)

namespace {

// Times are built in UTC so the expected "2024-03-05 14:07:00" texts do not depend on the
// machine's zone; initTestCase sets TZ for any conversion to local time.
QDateTime utc(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// Fixed status for cardsFollowTheHolder; each expected text there is traced from these values.
DeviceStatus sampleStatus()
{
    DeviceStatus status;
    status.isRecordActive = true;
    status.isPanelDoorOpen = false;
    status.lastDoorOpening = utc(2024, 3, 5, 14, 7);
    status.isSolarPanelConnected = true;
    status.solarPanelVoltage = 18.4;
    // Both batteries get the same 12.0 V, yet the test expects 89 for the internal card and 52 for
    // the external one, so each card applies its own rule.
    status.internalBatteryVoltage = 12.0;
    status.externalBatteryVoltage = 12.0;
    status.gsmSignal = 75;
    status.coordinate = { 39.92077, 32.85411 };
    status.networkInterfaces = { { QStringLiteral("eth0"), QStringLiteral("192.168.1.20") },
        { QStringLiteral("wlan0"), QStringLiteral("10.0.0.1") } };
    // Fields are name, total and free: 8000 total with 2000 free gives 6000 used, shown as "Used:
    // 6.0 GB / 8.0 GB".
    status.storages = { { QStringLiteral("SD"), 8000, 2000 } };
    status.gsmNumber = QStringLiteral("+905551112233");
    return status;
}

// Sets only id, name and measurement unit; alarms are matched to a channel by id, and in
// alarms_data unit 16 is expected to show as "m" while 99 adds no unit text.
InstantValue channel(int id, const QString &name, int unit)
{
    InstantValue value;
    value.id = id;
    value.name = name;
    value.measurementUnitId = unit;
    return value;
}

// Channel id, alarm type and value at one fixed time; alarms_data expects type 0 as Passive, 1 as
// Maximum, 2 as Minimum and 7 as Unknown.
ActiveAlarms alarm(int channelId, int type, double value)
{
    return ActiveAlarms { channelId, type, utc(2024, 3, 5, 14, 7), value };
}

// The cards of the dashboard that take their inputs from the holder, bound to it.
struct BoundCards
{
    explicit BoundCards(DeviceManagerNotifier &holder)
        : binding(holder, { &network, &station, &coordinate, &storage, &gsm, &internal, &external, &solar, &cover })
    { }

    // Declared before the cards because each card takes it in its initialiser and members are
    // built in declaration order.
    ColorNotifire theme;
    NetworkInterfacesInfo network { theme };
    StationInfo station { theme };
    CoordinateInfoAndRecordStatus coordinate { theme };
    StorageIndicator storage { theme };
    DeviceReadValue gsm { theme };
    BatarySituation internal { theme };
    BatarySituation external { theme };
    SolarPanelSituation solar { theme };
    IsPanelDoorOpen cover { theme };
    // Declared last, so the theme and all nine cards already exist when the binding receives their
    // addresses, and by reverse destruction order the binding goes before them.
    DeviceCardsBinding binding;
};

} // namespace

class TestDeviceCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "UTC"); }

    // Runs before every test, so a Turkish row from an earlier data-driven test cannot leak;
    // measurements are reloaded after the language is set.
    void init()
    {
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        MeasurementManager::loadMeasurement();
    }

    // An empty holder: each bound card must show its placeholder, with "%0" in the battery titles
    // and a bare "0.0" in the GSM ring.
    void cardsBeforeAnyStatus()
    {
        DeviceManagerNotifier holder;
        BoundCards cards(holder);

        for (const char *name : { "nameText", "codeText", "qduRbnText", "uuidText" }) {
            QCOMPARE(labelText(cards.station, name), QStringLiteral("N/A"));
        }
        QCOMPARE(labelText(cards.coordinate, "recordText"), QStringLiteral("Passive"));
        QCOMPARE(labelColor(cards.coordinate, "recordText"), QRgb(0xFFF44336));
        QCOMPARE(labelText(cards.coordinate, "latitudeText"), QStringLiteral("Missing Latitude Information"));
        QCOMPARE(labelText(cards.coordinate, "longitudeText"), QStringLiteral("Missing Longitude Information"));
        QCOMPARE(labelText(cards.coordinate, "gsmNumberText"), QStringLiteral("N/A"));
        QCOMPARE(labelText(cards.network, "unreadText"), QStringLiteral("Unread Data"));
        QCOMPARE(labelText(cards.storage, "notFoundText"), QStringLiteral("Memory Information Not Found"));
        QCOMPARE(labelText(cards.gsm, "titleText"), QStringLiteral("GSM"));
        QCOMPARE(CHECKED_CHILD(&cards.gsm, PercentRing)->centerText(), QStringLiteral("0.0"));
        QCOMPARE(labelText(cards.internal, "titleText"), QStringLiteral("Internal Battery\n%0"));
        QCOMPARE(labelText(cards.external, "titleText"), QStringLiteral("External Battery\n%0"));
        QCOMPARE(labelText(cards.external, "voltageText"), QStringLiteral("Unread Data"));
        QCOMPARE(labelText(cards.solar, "statusText"), QStringLiteral("Unread Data"));
        QCOMPARE(labelText(cards.cover, "timeText"), QStringLiteral("Unread Data"));
    }

    void cardsFollowTheHolder()
    {
        DeviceManagerNotifier holder;
        BoundCards cards(holder);
        holder.setStationSettings({ QStringLiteral("D-17"), QStringLiteral("12-04-117"), QStringLiteral("Dam North"),
            QStringLiteral("3f2b8c1e-4d5a-4e6f-9a0b-1c2d3e4f5a6b") });
        holder.setDeviceStatus(sampleStatus());

        QCOMPARE(labelText(cards.station, "nameText"), QStringLiteral("Dam North"));
        // Only the last eight characters of the uuid are shown: "...1c2d3e4f5a6b" gives
        // "3e4f5a6b".
        QCOMPARE(labelText(cards.station, "uuidText"), QStringLiteral("3e4f5a6b"));
        QCOMPARE(labelText(cards.coordinate, "recordText"), QStringLiteral("Active"));
        QCOMPARE(labelColor(cards.coordinate, "recordText"), QRgb(0xFF4CAF50));
        QCOMPARE(labelText(cards.coordinate, "latitudeText"), QStringLiteral("39.92077"));
        QCOMPARE(labelText(cards.coordinate, "longitudeText"), QStringLiteral("32.85411"));
        QCOMPARE(labelText(cards.coordinate, "gsmNumberText"), QStringLiteral("+905551112233"));
        QCOMPARE(labelTexts(cards.network, "interfaceName"),
            (QStringList { QStringLiteral("eth0"), QStringLiteral("wlan0") }));
        QCOMPARE(labelTexts(cards.network, "interfaceAddress"),
            (QStringList { QStringLiteral("IP: 192.168.1.20"), QStringLiteral("IP: 10.0.0.1") }));
        QCOMPARE(labelText(cards.storage, "storageUsage"), QStringLiteral("Used: 6.0 GB / 8.0 GB"));
        // With a reading, the ring puts a percent sign before the value (75 gives "%75.0"), unlike
        // the "0.0" shown with no status.
        QCOMPARE(CHECKED_CHILD(&cards.gsm, PercentRing)->centerText(), QStringLiteral("%75.0"));
        QCOMPARE(labelText(cards.internal, "titleText"), QStringLiteral("Internal Battery\n%89"));
        QCOMPARE(labelText(cards.external, "titleText"), QStringLiteral("External Battery\n%52"));
        // Solar voltage is written with two decimals: 18.4 gives "18.40 Volt".
        QCOMPARE(labelText(cards.solar, "voltageText"), QStringLiteral("18.40 Volt"));
        QCOMPARE(labelText(cards.solar, "statusText"), QStringLiteral("Connected"));
        QCOMPARE(labelText(cards.cover, "timeText"), QStringLiteral("2024-03-05 14:07:00"));
        // isPanelDoorOpen false in sampleStatus is shown as "Close".
        QCOMPARE(labelText(cards.cover, "statusText"), QStringLiteral("Close"));

        // A status reply too short to read stores none: the cards go back to their "no data" texts.
        holder.setDeviceStatus(std::nullopt);
        QCOMPARE(labelText(cards.network, "unreadText"), QStringLiteral("Unread Data"));
        QCOMPARE(labelText(cards.internal, "voltageText"), QStringLiteral("Unread Data"));
        QCOMPARE(labelText(cards.coordinate, "gsmNumberText"), QStringLiteral("N/A"));
    }

    // A change of language in the application redraws the cards and the headings the binding chooses.
    void headingsFollowTheLanguage()
    {
        TestEnvironment environment;
        AppContext context({ QStringLiteral("en") });
        DeviceManagerNotifier holder;
        BoundCards cards(holder);
        QCOMPARE(labelText(cards.internal, "titleText"), QStringLiteral("Internal Battery\n%0"));
        context.setLocale(QStringLiteral("tr"));
        QCOMPARE(labelText(cards.internal, "titleText"), QStringLiteral("Batarya Voltajı\n%0"));
        QCOMPARE(labelText(cards.external, "titleText"), QStringLiteral("Akü Voltajı\n%0"));
        QCOMPARE(labelText(cards.coordinate, "latitudeText"), QStringLiteral("Enlem Bilgisi Eksik"));
        QCOMPARE(labelText(cards.storage, "notFoundText"), QStringLiteral("Hafıza Bilgileri Bulunamadı"));
    }

    // The copied text is latitude and longitude joined by ", "; with no coordinate, the two
    // "missing" texts are joined the same way in the card's language.
    void coordinateCopy_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("hasCoordinate");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("position") << "en" << true << "39.92077, 32.85411";
        QTest::newRow("missing, English")
            << "en" << false << "Missing Latitude Information, Missing Longitude Information";
        QTest::newRow("missing, Turkish") << "tr" << false << "Enlem Bilgisi Eksik, Boylam Bilgisi Eksik";
    }

    void coordinateCopy()
    {
        QFETCH(QString, language);
        QFETCH(bool, hasCoordinate);
        QFETCH(QString, clipboard);

        // Set before the card is built so its texts are created in this row's language.
        AppLocalizations::setCurrentLanguage(language);
        ColorNotifire theme;
        CoordinateInfoAndRecordStatus card(theme);
        if (hasCoordinate) {
            card.setCoordinate(Coordinate { 39.92077, 32.85411 });
        }
        // Cleared first so text left by an earlier row cannot satisfy the comparison.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(CHECKED_CHILD(&card, QToolButton, "copyButton"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // Columns: the storage list given, whether the card draws its frame, the usage labels, the bar
    // fractions in child order, and the count of "not found" notices.
    void storage_data()
    {
        QTest::addColumn<Storages>("storages");
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QStringList>("usage");
        QTest::addColumn<QList<double>>("bars");
        QTest::addColumn<int>("notices");

        QTest::newRow("three quarters used")
            << Storages({ { QStringLiteral("SD"), 8000, 2000 } }) << true
            << QStringList { QStringLiteral("Used: 6.0 GB / 8.0 GB") } << QList<double> { 0.75 } << 0;
        // 3724.5 total and 1000 free give 2724.5 used, shown as 2.7245 GB, so sizes keep all their
        // digits past the one decimal "6.0" shows.
        QTest::newRow("sizes not rounded")
            << Storages({ { QStringLiteral("eMMC"), 3724.5, 1000 } }) << true
            << QStringList { QStringLiteral("Used: 2.7245 GB / 3.7245 GB") } << QList<double> { 2724.5 / 3724.5 } << 0;
        // A medium of no size must not be divided by; it is named with the notice instead.
        QTest::newRow("total of zero") << Storages(
            { { QStringLiteral("USB"), 0, 0 }, { QStringLiteral("SD"), 1000, 1000 } })
                                       << true << QStringList { QStringLiteral("Used: 0.0 GB / 1.0 GB") }
                                       << QList<double> { 0.0 } << 1;
        // 1000 total and 1500 free give -0.5 GB used in the text, while the bar stays at 0.0
        // rather than going negative.
        QTest::newRow("more free than total")
            << Storages({ { QStringLiteral("SD"), 1000, 1500 } }) << true
            << QStringList { QStringLiteral("Used: -0.5 GB / 1.0 GB") } << QList<double> { 0.0 } << 0;
        // An empty list still gets the frame and no notice, unlike a missing list (nullopt), which
        // loses the frame and shows one notice.
        QTest::newRow("empty list") << Storages(QList<StorageStatus>()) << true << QStringList() << QList<double>()
                                    << 0;
        QTest::newRow("no list") << Storages() << false << QStringList() << QList<double>() << 1;
    }

    void storage()
    {
        QFETCH(Storages, storages);
        QFETCH(bool, framed);
        QFETCH(QStringList, usage);
        QFETCH(QList<double>, bars);
        QFETCH(int, notices);

        ColorNotifire theme;
        StorageIndicator card(theme);
        card.setStorages(storages);
        QCOMPARE(labelTexts(card, "storageUsage"), usage);
        QList<double> fractions;
        // Bars are read in findChildren order; in "total of zero" only the SD medium gets a bar
        // (1000 free of 1000, so 0.0).
        for (const LinearPercentBar *bar : card.findChildren<LinearPercentBar *>()) {
            fractions.append(bar->fraction());
        }
        QCOMPARE(fractions, bars);
        QCOMPARE(card.findChildren<QLabel *>(QStringLiteral("notFoundText")).size(), notices);
        // Every medium is named, including one of zero size that gets a notice instead of usage
        // and bar.
        QCOMPARE(labelTexts(card, "storageName").size(), storages ? storages->size() : 0);
        // Whether the card draws its frame shows in its pixels: the card colour along its top edge.
        theme.isavalable(true);
        // Resized so that (150, 2) lies inside the card, on its top edge where a framed card
        // paints cBgcolormain.
        card.resize(300, 300);
        const QImage image = card.grab().toImage();
        const bool drawsFrame = image.pixelColor(150, 2) == theme.cBgcolormain();
        QCOMPARE(drawsFrame, framed);
    }

    // With an empty interface list the card must not keep the labels of an earlier list.
    void networkInterfacesEmptyList()
    {
        ColorNotifire theme;
        NetworkInterfacesInfo card(theme);
        card.setInterfaces(QList<NetworkInterface>());
        // What the card showed before goes at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(card.findChildren<QLabel *>().isEmpty());
    }

    // Each row gives the language, the holder's instant values and alarms, the expected channel,
    // type and value labels per alarm row, and how many "could not be read" rows appear.
    void alarms_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<InstantValue>>("values");
        QTest::addColumn<QList<ActiveAlarms>>("alarms");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("alarmValues");
        QTest::addColumn<int>("unreadRows");

        const QList<InstantValue> values { channel(3, QStringLiteral("Level"), 16),
            channel(4, QStringLiteral("Flow"), 99) };
        QTest::newRow("maximum on a known channel")
            << "en" << values << QList<ActiveAlarms> { alarm(3, 1, 4) } << QStringList { QStringLiteral("Level") }
            << QStringList { QStringLiteral("Type : (Maximum)") } << QStringList { QStringLiteral("Value : 4.0 m") }
            << 0;
        QTest::newRow("Turkish minimum") << "tr" << values << QList<ActiveAlarms> { alarm(3, 2, 0.25) }
                                         << QStringList { QStringLiteral("Level") }
                                         << QStringList { QStringLiteral("Tip : (Minimum)") }
                                         << QStringList { QStringLiteral("Değer : 0.25 m") } << 0;
        // Channel 9 has no instant value, so both its name and its unit show as "N/A".
        QTest::newRow("channel without an instant value")
            << "en" << values << QList<ActiveAlarms> { alarm(9, 1, 4) } << QStringList { QStringLiteral("N/A") }
            << QStringList { QStringLiteral("Type : (Maximum)") } << QStringList { QStringLiteral("Value : 4.0 N/A") }
            << 0;
        QTest::newRow("type and unit without a name")
            << "en" << values << QList<ActiveAlarms> { alarm(4, 7, 12) } << QStringList { QStringLiteral("Flow") }
            << QStringList { QStringLiteral("Type : (Unknown)") } << QStringList { QStringLiteral("Value : 12.0") }
            << 0;
        // Rows follow the alarm list as given (channel 4 before 3), not channel id order.
        QTest::newRow("in the holder's order")
            << "en" << values << QList<ActiveAlarms> { alarm(4, 0, 1), alarm(3, 1, 2) }
            << QStringList { QStringLiteral("Flow"), QStringLiteral("Level") }
            << QStringList { QStringLiteral("Type : (Passive)"), QStringLiteral("Type : (Maximum)") }
            << QStringList { QStringLiteral("Value : 1.0"), QStringLiteral("Value : 2.0 m") } << 0;
        // With no instant values no alarm row is built; each of the two alarms gets an unread row
        // instead.
        QTest::newRow("no instant values read")
            << "en" << QList<InstantValue>() << QList<ActiveAlarms> { alarm(3, 1, 4), alarm(4, 2, 1) } << QStringList()
            << QStringList() << QStringList() << 2;
    }

    void alarms()
    {
        QFETCH(QString, language);
        QFETCH(QList<InstantValue>, values);
        QFETCH(QList<ActiveAlarms>, alarms);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, types);
        QFETCH(QStringList, alarmValues);
        QFETCH(int, unreadRows);

        // Language and measurements are set before the card exists, so labels and unit names come
        // out in this row's language.
        AppLocalizations::setCurrentLanguage(language);
        MeasurementManager::loadMeasurement();
        ColorNotifire theme;
        DeviceManagerNotifier holder;
        AlarmSituations card(theme, holder);
        holder.setInstantValues(values);
        holder.setActiveAlarms(alarms);

        QCOMPARE(labelTexts(card, "alarmChannel"), channels);
        QCOMPARE(labelTexts(card, "alarmType"), types);
        QCOMPARE(labelTexts(card, "alarmValue"), alarmValues);
        // One date label per expected channel row, all from the fixed time in alarm(); the unread
        // case expects none.
        QCOMPARE(labelTexts(card, "alarmDate"), QStringList(channels.size(), QStringLiteral("2024-03-05 14:07:00")));
        const QStringList unread = labelTexts(card, "alarmUnreadText");
        QCOMPARE(unread.size(), unreadRows);
        if (unreadRows > 0) {
            QCOMPARE(unread.first(), QStringLiteral("Instant Values Could Not Be Read"));
        }
        // With any alarm present, even one shown only as unread, the "No Active Alarm" label must
        // be absent.
        QVERIFY(!card.findChild<QLabel *>(QStringLiteral("noAlarmText")));
    }

    // The green "No Active Alarm" label shows on an empty holder, goes with the first alarm and
    // comes back once the list is emptied.
    void noActiveAlarm()
    {
        ColorNotifire theme;
        DeviceManagerNotifier holder;
        AlarmSituations card(theme, holder);
        QCOMPARE(labelText(card, "noAlarmText"), QStringLiteral("No Active Alarm"));
        QCOMPARE(labelColor(card, "noAlarmText"), QRgb(0xFF4CAF50));

        holder.setInstantValues({ channel(3, QStringLiteral("Level"), 16) });
        holder.setActiveAlarms({ alarm(3, 1, 4) });
        QVERIFY(!card.findChild<QLabel *>(QStringLiteral("noAlarmText")));
        holder.setActiveAlarms({});
        QCOMPARE(labelText(card, "noAlarmText"), QStringLiteral("No Active Alarm"));
    }

    // Many alarms scroll inside the body instead of stretching the card.
    void manyAlarmsScroll()
    {
        ColorNotifire theme;
        DeviceManagerNotifier holder;
        AlarmSituations card(theme, holder);
        holder.setInstantValues({ channel(3, QStringLiteral("Level"), 16) });
        // Twelve identical alarms on one known channel.
        holder.setActiveAlarms(QList<ActiveAlarms>(12, alarm(3, 1, 4)));
        // Sized to the card's own size hint; shown so the layout and scroll area get real
        // geometry.
        card.resize(400, card.sizeHint().height());
        card.show();
        // The card stays under 300 high while the scroll bar has a range, so the rows overflow
        // inside the scroll area.
        QVERIFY(card.height() < 300);
        QVERIFY(CHECKED_CHILD(&card, QScrollArea)->verticalScrollBar()->maximum() > 0);
    }
};

// Generates main for this test class; the moc include provides the Q_OBJECT code for a class
// defined in a .cpp file.
QTEST_MAIN(TestDeviceCards)
#include "tst_device_cards.moc"
