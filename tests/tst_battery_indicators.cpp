#include "components/dashboard/based_battery_indicator.h"
#include "components/dashboard/based_battery_status.h"
#include "components/dashboard/batary_situation.h"
#include "components/dashboard/is_panel_door_open.h"
#include "components/dashboard/solar_panel_situation.h"
#include "helpers/battery_percentage.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include "support/checked_child.h"
#include "support/label_lookup.h"

#include <QLabel>
#include <QTest>

#include <limits>
#include <optional>

using OptionalBool = std::optional<bool>;
using OptionalReal = std::optional<double>;
using OptionalTime = std::optional<QDateTime>;
Q_DECLARE_METATYPE(OptionalBool)
Q_DECLARE_METATYPE(OptionalReal)
Q_DECLARE_METATYPE(OptionalTime)
Q_DECLARE_METATYPE(BasedBatteryStatusType)

namespace {

constexpr QRgb green = 0xFF4CAF50;
constexpr QRgb red = 0xFFF44336;
constexpr QRgb grey = 0xFF9E9E9E;
constexpr QRgb lowRed = 0xFFD32F2F;
constexpr QRgb orange = 0xFFF57C00;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
} // namespace

class TestBatteryIndicators : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A zone west of UTC: 1970-01-01 00:00 UTC is still 1969 there.
        qputenv("TZ", "EST5");
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
    }

    void init() { AppLocalizations::setCurrentLanguage(QStringLiteral("en")); }

    // Voltage to percentage and on to what the gauge shows: level, state, colour.
    void batteryTables_data()
    {
        QTest::addColumn<bool>("internal");
        QTest::addColumn<OptionalReal>("voltage");
        QTest::addColumn<int>("level");
        QTest::addColumn<BasedBatteryStatusType>("type");
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<int>("barValue");

        using T = BasedBatteryStatusType;
        QTest::newRow("internal below the table") << true << OptionalReal(8.99) << 0 << T::low << lowRed << 0;
        QTest::newRow("internal empty bound") << true << OptionalReal(9.0) << 0 << T::low << lowRed << 0;
        QTest::newRow("internal 9.5") << true << OptionalReal(9.5) << 14 << T::low << lowRed << 14;
        QTest::newRow("internal just over half") << true << OptionalReal(10.685) << 50 << T::high << green << 50;
        QTest::newRow("internal 12.0") << true << OptionalReal(12.0) << 89 << T::high << green << 89;
        QTest::newRow("internal full bound") << true << OptionalReal(12.37) << 100 << T::high << green << 100;
        QTest::newRow("internal above the table") << true << OptionalReal(13.0) << 100 << T::high << green << 100;
        QTest::newRow("internal negative") << true << OptionalReal(-3.0) << 0 << T::low << lowRed << 0;
        QTest::newRow("external below the table") << false << OptionalReal(10.0) << 0 << T::low << lowRed << 0;
        QTest::newRow("external 11.0") << false << OptionalReal(11.0) << 17 << T::low << lowRed << 17;
        QTest::newRow("external 11.2") << false << OptionalReal(11.2) << 24 << T::normal << orange << 24;
        QTest::newRow("external 12.0") << false << OptionalReal(12.0) << 52 << T::high << green << 52;
        QTest::newRow("external full bound") << false << OptionalReal(13.37) << 100 << T::high << green << 100;
        QTest::newRow("no voltage") << true << OptionalReal() << 0 << T::error << green << 100;
        QTest::newRow("not a number") << false << OptionalReal(notANumber) << 0 << T::error << green << 100;
    }

    void batteryTables()
    {
        QFETCH(bool, internal);
        QFETCH(OptionalReal, voltage);
        QFETCH(int, level);
        QFETCH(BasedBatteryStatusType, type);
        QFETCH(QRgb, color);
        QFETCH(int, barValue);

        const OptionalReal percent = internal ? internalBatteryPercent(voltage) : externalBatteryPercent(voltage);
        const BasedBatteryStatus status = BasedBatteryStatus::fromPercent(percent);
        QCOMPARE(status.level, level);
        QCOMPARE(status.type(), type);
        QCOMPARE(status.getBatteryColor().rgba(), color);
        QCOMPARE(status.value(), barValue);
    }

    // The percentage is not rounded; these are the exact doubles the rule gives.
    void exactPercentages_data()
    {
        QTest::addColumn<bool>("internal");
        QTest::addColumn<double>("voltage");
        QTest::addColumn<double>("percent");
        QTest::newRow("internal empty bound is linear") << true << 9.0 << 0.0;
        QTest::newRow("internal full bound is linear") << true << 12.37 << 100.0;
        QTest::newRow("internal half") << true << 10.685 << 50.00000000000003;
        QTest::newRow("external full bound") << false << 13.37 << 100.00000000000001;
        QTest::newRow("external above") << false << 14.0 << 100.0;
    }

    void exactPercentages()
    {
        QFETCH(bool, internal);
        QFETCH(double, voltage);
        QFETCH(double, percent);
        const OptionalReal result = internal ? internalBatteryPercent(voltage) : externalBatteryPercent(voltage);
        QVERIFY(result.has_value());
        QCOMPARE(*result, percent);
        QVERIFY(*result == percent);
    }

    void stateBoundaries_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("level");
        QTest::addColumn<BasedBatteryStatusType>("type");
        using T = BasedBatteryStatusType;
        QTest::newRow("just below 20") << 19.999 << 19 << T::low;
        QTest::newRow("exactly 20") << 20.0 << 20 << T::normal;
        QTest::newRow("just below 50") << 49.999 << 49 << T::normal;
        QTest::newRow("exactly 50") << 50.0 << 50 << T::high;
        QTest::newRow("a hair over 100") << 100.00000000000001 << 100 << T::high;
        QTest::newRow("far above 100") << 1e300 << 100 << T::high;
        QTest::newRow("a hair below 0") << -0.5 << 0 << T::low;
    }

    void stateBoundaries()
    {
        QFETCH(double, percent);
        QFETCH(int, level);
        QFETCH(BasedBatteryStatusType, type);
        const BasedBatteryStatus status = BasedBatteryStatus::fromPercent(percent);
        QCOMPARE(status.level, level);
        QCOMPARE(status.type(), type);
    }

    void levelOutsideTheRangeIsAnError()
    {
        const BasedBatteryStatus status { 101, BasedBatteryStatusType::high };
        QCOMPARE(status.type(), BasedBatteryStatusType::error);
        QCOMPARE(status.value(), 100);
        QCOMPARE(status.getBatteryColor().rgba(), green);
    }

    void gaugeSlidesToANewLevel()
    {
        BasedBatteryIndicator gauge;
        QCOMPARE(gauge.trackHeight(), 35.0);
        QCOMPARE(gauge.duration(), std::chrono::milliseconds(1000));
        QCOMPARE(gauge.curve().type(), QEasingCurve::BezierSpline);
        QCOMPARE(gauge.sizeHint(), QSize(131, 35));

        // The first status is drawn as it is.
        gauge.setStatus({ 50, BasedBatteryStatusType::high });
        QCOMPARE(gauge.shownFraction(), 0.5);

        // A later one slides there: not at once, but within the second.
        gauge.setStatus({ 0, BasedBatteryStatusType::low });
        QVERIFY(gauge.shownFraction() > 0.4);
        QTRY_COMPARE_WITH_TIMEOUT(gauge.shownFraction(), 0.0, 3000);
        QCOMPARE(gauge.barWidth(), 0.0);

        gauge.setStatus({ 0, BasedBatteryStatusType::error });
        QTRY_COMPARE_WITH_TIMEOUT(gauge.shownFraction(), 1.0, 3000);
        QVERIFY(qFuzzyCompare(gauge.barWidth(), 122.5 - 2 * 35.0 / 12));
    }

    void batteryCard_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("internal");
        QTest::addColumn<QString>("label");
        QTest::addColumn<OptionalReal>("voltage");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("voltageText");
        QTest::addColumn<int>("barValue");

        QTest::newRow("internal, English")
            << "en" << true << "Internal Battery" << OptionalReal(12.0) << "Internal Battery\n%89"
            << "12.00 Volt" << 89;
        QTest::newRow("internal, full") << "en" << true << "Internal Battery" << OptionalReal(12.5)
                                        << "Internal Battery\n%100"
                                        << "12.50 Volt" << 100;
        QTest::newRow("external, Turkish") << "tr" << false << "Akü Voltajı" << OptionalReal(12.0) << "Akü Voltajı\n%52"
                                           << "12.00 Volt" << 52;
        QTest::newRow("two decimals") << "en" << false << "External Battery" << OptionalReal(11.006)
                                      << "External Battery\n%17"
                                      << "11.01 Volt" << 17;
        QTest::newRow("no status, English")
            << "en" << true << "Internal Battery" << OptionalReal() << "Internal Battery\n%0"
            << "Unread Data" << 100;
        QTest::newRow("no status, Turkish") << "tr" << false << "Akü Voltajı" << OptionalReal() << "Akü Voltajı\n%0"
                                            << "Veri Okunamadı" << 100;
    }

    void batteryCard()
    {
        QFETCH(QString, language);
        QFETCH(bool, internal);
        QFETCH(QString, label);
        QFETCH(OptionalReal, voltage);
        QFETCH(QString, title);
        QFETCH(QString, voltageText);
        QFETCH(int, barValue);

        AppLocalizations::setCurrentLanguage(language);
        ColorNotifire theme;
        BatarySituation card(theme);
        card.setLabel(label);
        card.setPercent(internal ? internalBatteryPercent(voltage) : externalBatteryPercent(voltage));
        card.setVoltage(voltage);

        QCOMPARE(labelText(card, "titleText"), title);
        QCOMPARE(labelText(card, "voltageText"), voltageText);
        QCOMPARE(labelColor(card, "voltageText"), QRgb(0xFF03A9F4));
        const auto *gauge = CHECKED_CHILD(&card, BasedBatteryIndicator, "batteryGauge");
        QCOMPARE(gauge->status().value(), barValue);
        QCOMPARE(gauge->color(), theme.textcolore());
    }

    void batteryCardFollowsTheTheme()
    {
        ColorNotifire theme;
        BatarySituation card(theme);
        card.setLabel(QStringLiteral("Internal Battery"));
        QCOMPARE(labelColor(card, "titleText"), theme.textcolore().rgba());
        theme.isavalable(true);
        QCOMPARE(labelColor(card, "titleText"), QRgb(0xFFFFFFFF));
        QCOMPARE(CHECKED_CHILD(&card, BasedBatteryIndicator)->color().rgba(), QRgb(0xFFFFFFFF));
    }

    void solarPanelCard_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<OptionalBool>("connected");
        QTest::addColumn<OptionalReal>("voltage");
        QTest::addColumn<QString>("voltageText");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QRgb>("statusColor");

        QTest::newRow("connected") << "en" << OptionalBool(true) << OptionalReal(18.456) << "18.46 Volt"
                                   << "Connected" << green;
        QTest::newRow("not connected") << "en" << OptionalBool(false) << OptionalReal(0.0) << "0.00 Volt"
                                       << "Not Connected" << red;
        QTest::newRow("no status") << "en" << OptionalBool() << OptionalReal() << "Unread Data"
                                   << "Unread Data" << grey;
        QTest::newRow("bağlı") << "tr" << OptionalBool(true) << OptionalReal(5.0) << "5.00 Volt"
                               << "Bağlı" << green;
        QTest::newRow("bağlı değil") << "tr" << OptionalBool(false) << OptionalReal(1.5) << "1.50 Volt"
                                     << "Bağlı Değil" << red;
        QTest::newRow("veri yok") << "tr" << OptionalBool() << OptionalReal() << "Veri Okunamadı"
                                  << "Veri Okunamadı" << grey;
    }

    void solarPanelCard()
    {
        QFETCH(QString, language);
        QFETCH(OptionalBool, connected);
        QFETCH(OptionalReal, voltage);
        QFETCH(QString, voltageText);
        QFETCH(QString, statusText);
        QFETCH(QRgb, statusColor);

        AppLocalizations::setCurrentLanguage(language);
        ColorNotifire theme;
        SolarPanelSituation card(theme);
        card.setConnected(connected);
        card.setVoltage(voltage);
        QCOMPARE(labelText(card, "voltageText"), voltageText);
        QCOMPARE(labelText(card, "statusText"), statusText);
        QCOMPARE(labelColor(card, "statusText"), statusColor);
        const auto *icon = CHECKED_CHILD(&card, QLabel, "stateIcon");
        QCOMPARE(icon->accessibleName(), statusText);
        QCOMPARE(icon->pixmap().deviceIndependentSize(), QSizeF(45, 45));
    }

    void panelCoverCard_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<OptionalBool>("open");
        QTest::addColumn<OptionalTime>("lastOpening");
        QTest::addColumn<QString>("timeText");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QRgb>("statusColor");

        const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
        const QDateTime lateIn1970 = QDateTime(QDate(1970, 12, 31), QTime(23, 0), Qt::UTC);
        const QDateTime newYear1971 = QDateTime(QDate(1971, 1, 1), QTime(0, 0), Qt::UTC);
        const QDateTime recent = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);

        QTest::newRow("open") << "en" << OptionalBool(true) << OptionalTime(recent) << "2024-03-05 09:07:09"
                              << "Open" << red;
        QTest::newRow("closed") << "en" << OptionalBool(false) << OptionalTime(recent) << "2024-03-05 09:07:09"
                                << "Close" << green;
        QTest::newRow("never opened") << "en" << OptionalBool(false) << OptionalTime(epoch) << "Not opened yet"
                                      << "Close" << green;
        QTest::newRow("still 1970 in UTC")
            << "en" << OptionalBool(false) << OptionalTime(lateIn1970) << "Not opened yet"
            << "Close" << green;
        QTest::newRow("1971 in UTC, 1970 here")
            << "en" << OptionalBool(false) << OptionalTime(newYear1971) << "1970-12-31 19:00:00"
            << "Close" << green;
        QTest::newRow("no status") << "en" << OptionalBool() << OptionalTime() << "Unread Data"
                                   << "Unread Data" << grey;
        QTest::newRow("açık") << "tr" << OptionalBool(true) << OptionalTime(epoch) << "Henüz açılmadı"
                              << "Açık" << red;
        QTest::newRow("kapalı") << "tr" << OptionalBool(false) << OptionalTime(recent) << "2024-03-05 09:07:09"
                                << "Kapalı" << green;
        QTest::newRow("veri yok") << "tr" << OptionalBool() << OptionalTime() << "Veri Okunamadı"
                                  << "Veri Okunamadı" << grey;
    }

    void panelCoverCard()
    {
        QFETCH(QString, language);
        QFETCH(OptionalBool, open);
        QFETCH(OptionalTime, lastOpening);
        QFETCH(QString, timeText);
        QFETCH(QString, statusText);
        QFETCH(QRgb, statusColor);

        AppLocalizations::setCurrentLanguage(language);
        ColorNotifire theme;
        IsPanelDoorOpen card(theme);
        card.setOpen(open);
        card.setLastOpening(lastOpening);
        QCOMPARE(labelText(card, "timeText"), timeText);
        QCOMPARE(labelText(card, "statusText"), statusText);
        QCOMPARE(labelColor(card, "statusText"), statusColor);
        QCOMPARE(CHECKED_CHILD(&card, QLabel, "stateIcon")->accessibleName(), statusText);
    }

    void lineCardsGrowWhenTheyWrap()
    {
        ColorNotifire theme;
        IsPanelDoorOpen card(theme);
        card.setOpen(true);
        card.setLastOpening(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
        QCOMPARE(card.heightForWidth(900), 90);
        QVERIFY(card.heightForWidth(200) > 90);
    }
};

QTEST_MAIN(TestBatteryIndicators)
#include "tst_battery_indicators.moc"
