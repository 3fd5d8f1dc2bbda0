// The dashboard's cards, with a logger's data and before any has been read, wide and narrow.

#include "screenshot_registry.h"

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
#include "components/empty_screen_wrapper.h"
#include "components/responsive_row.h"
#include "constants/measurement_manager.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Four cards to a line of 83 segments, the dashboard's way: side by side from md, two to a line at
// sm, one to a line at xs with a gap of 10 between them.
ResponsiveRow *cardLine(const QList<QWidget *> &cards)
{
    // The row is 83 segments wide; at md four cards of 20 and three gaps of 1 make 20×4+1×3 = 83,
    // and the wide gaps span 0.
    auto *row = new ResponsiveRow(83);
    const ResponsiveSpans card { .xs = 83, .sm = 40, .md = 20 };
    // At sm a card is 40 and the plain gap 0, so card, wide gap of 3, card make 40+3+40 = 83
    // twice: two lines of two cards.
    const ResponsiveSpans gap { .xs = 83, .sm = 0, .md = 1 };
    // The wide gap is 50 high against 10 for the plain one, and spans nothing at xs and md.
    const ResponsiveSpans wideGap { .xs = 0, .sm = 3, .md = 0 };
    row->addWidget(cards.at(0), card);
    row->addSpacing(QSize(10, 10), gap);
    row->addSpacing(QSize(10, 50), wideGap);
    row->addWidget(cards.at(1), card);
    row->addSpacing(QSize(10, 10), gap);
    row->addWidget(cards.at(2), card);
    row->addSpacing(QSize(10, 50), wideGap);
    row->addSpacing(QSize(10, 10), gap);
    row->addWidget(cards.at(3), card);
    return row;
}

// None fills nothing, Full fills everything, AlarmsWithoutValues fills all but the instant values.
enum class Data { None, Full, AlarmsWithoutValues };

void fillHolder(DeviceManagerNotifier &holder, Data data)
{
    if (data == Data::None) {
        return;
    }
    // Station settings, status and alarms are set for every kind but None.
    holder.setStationSettings({ QStringLiteral("D-17"), QStringLiteral("12-04-117"), QStringLiteral("Kuzey Barajı"),
        QStringLiteral("3f2b8c1e-4d5a-4e6f-9a0b-1c2d3e4f5a6b") });
    // One fixed UTC time for the door opening and the alarms, so the shot is the same on every
    // run.
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC);
    DeviceStatus status;
    status.isRecordActive = true;
    status.isPanelDoorOpen = true;
    status.lastDoorOpening = time;
    status.isSolarPanelConnected = true;
    status.solarPanelVoltage = 18.4;
    status.internalBatteryVoltage = 12.0;
    status.externalBatteryVoltage = 11.0;
    status.gsmSignal = 75;
    status.coordinate = { 39.92077, 32.85411 };
    status.networkInterfaces = { { QStringLiteral("eth0"), QStringLiteral("192.168.1.20") },
        { QStringLiteral("wlan0"), QStringLiteral("10.42.0.1") } };
    status.storages = { { QStringLiteral("SD"), 8000, 2000 } };
    status.gsmNumber = QStringLiteral("+905551112233");
    holder.setDeviceStatus(status);

    // Only Full sets the instant values; the alarms below are set for both other kinds, so
    // AlarmsWithoutValues shows them with no instant values read.
    if (data == Data::Full) {
        InstantValue level;
        level.id = 3;
        level.name = QStringLiteral("Seviye");
        level.measurementUnitId = 16;
        InstantValue flow;
        flow.id = 4;
        flow.name = QStringLiteral("Debi");
        flow.measurementUnitId = 22;
        holder.setInstantValues({ level, flow });
    }
    // The second alarm is dated an hour (3600 s) before the other two.
    holder.setActiveAlarms({ { 3, 1, time, 4.25 }, { 4, 2, time.addSecs(-3600), 0.5 }, { 9, 1, time, 12 } });
}

QWidget *cardPage(AppContext &context, Data data)
{
    MeasurementManager::loadMeasurement();
    ColorNotifire &theme = context.colorNotifire();
    auto *page = new QWidget;
    // A notifier of the page's own, not the context's: the scene's data stays out of the app's
    // notifier and is deleted with the page.
    auto *holder = new DeviceManagerNotifier(page);

    auto *network = new NetworkInterfacesInfo(theme);
    auto *station = new StationInfo(theme);
    auto *coordinate = new CoordinateInfoAndRecordStatus(theme);
    // The alarms card reads the holder itself; every other card is bound to it through
    // DeviceCardsBinding below.
    auto *alarms = new AlarmSituations(theme, *holder);
    auto *storage = new StorageIndicator(theme);
    auto *gsm = new DeviceReadValue(theme);
    auto *internal = new BatarySituation(theme);
    auto *external = new BatarySituation(theme);
    auto *solar = new SolarPanelSituation(theme);
    auto *cover = new IsPanelDoorOpen(theme);
    // The binding is parented to page, so it is deleted with the page and its cards.
    new DeviceCardsBinding(
        *holder, { network, station, coordinate, storage, gsm, internal, external, solar, cover }, page);
    // Filled only after every card and the binding exist; with None the holder stays as built,
    // showing the cards before any read.
    fillHolder(*holder, data);

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(10);
    column->addLayout(cardLine({ network, station, coordinate, alarms }));
    column->addLayout(cardLine({ storage, gsm, internal, external }));
    // The last line is 61 segments: at md 30+1+30 = 61 puts both cards side by side; at sm and xs
    // each piece spans all 61, one to a line.
    auto *lastLine = new ResponsiveRow(61);
    lastLine->addWidget(solar, { .xs = 61, .sm = 61, .md = 30 });
    lastLine->addSpacing(QSize(10, 10), { .xs = 61, .sm = 61, .md = 1 });
    lastLine->addWidget(cover, { .xs = 61, .sm = 61, .md = 30 });
    column->addLayout(lastLine);
    // The stretch keeps the lines at the top of a tall window.
    column->addStretch();
    return page;
}

void showCards(AppContext &context, Data data)
{
    // The card page is shown on its own, without the dashboard screen or a logger.
    context.navigator()->replaceAll(new Empty_Screen_Wrapper(cardPage(context, data)));
}

// Every scene builds the page anew through showCards; they differ only in data and window size,
// save the copied scene.
const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_data"),
        [](AppContext &context) { showCards(context, Data::Full); }, QSize(1280, 720) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_no_data"),
        [](AppContext &context) { showCards(context, Data::None); }, QSize(1280, 720) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_alarms_without_values"),
        [](AppContext &context) { showCards(context, Data::AlarmsWithoutValues); }, QSize(1280, 720) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_two_a_line"),
        [](AppContext &context) { showCards(context, Data::Full); }, QSize(700, 1500) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_narrow"),
        [](AppContext &context) { showCards(context, Data::Full); }, narrowWindow(3000) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_wide"),
        [](AppContext &context) { showCards(context, Data::Full); }, wideWindow(720) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_no_data_narrow"),
        [](AppContext &context) { showCards(context, Data::None); }, narrowWindow(3000) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_copied"),
        [](AppContext &context) {
            showCards(context, Data::Full);
            // The first copy button found under the navigator is clicked; without one, the scene
            // is the plain data scene.
            if (auto *copy = context.navigator()->findChild<QToolButton *>(QStringLiteral("copyButton"))) {
                copy->click();
            }
        },
        QSize(1280, 720) }),
};

} // namespace
