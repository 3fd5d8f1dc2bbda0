// The dashboard's cards, with a logger's data and before any has been read, wide and narrow.

#include "screenshot_registry.h"

#include "components/dashboard/batary_situation.h"
#include "components/dashboard/device_read_value.h"
#include "components/dashboard/is_panel_door_open.h"
#include "components/dashboard/solar_panel_situation.h"
#include "components/dashboard/station_info.h"
#include "components/empty_screen_wrapper.h"
#include "components/message_bar.h"
#include "helpers/battery_percentage.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"

#include <QGridLayout>
#include <QToolButton>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Lays the cards out as the dashboard does on a wide window (four to a line), or one under the
// other on a narrow one.
QWidget *cardPage(AppContext &context, bool withData, bool narrow)
{
    ColorNotifire &theme = context.colorNotifire();
    const QString none = QStringLiteral("N/A");

    auto *station = new StationInfo(theme);
    if (withData) {
        station->setStation(QStringLiteral("D-17"), QStringLiteral("12-04-117"), QStringLiteral("Kuzey Barajı"),
            QStringLiteral("3f2b8c1e-4d5a-4e6f-9a0b-1c2d3e4f5a6b"));
    } else {
        station->setStation(none, none, none, none);
    }

    auto *gsm = new DeviceReadValue(theme);
    gsm->setLabel(QStringLiteral("GSM"));
    auto *internal = new BatarySituation(theme);
    internal->setLabel(trEn(QStringLiteral("Batarya Voltajı"), QStringLiteral("Internal Battery")));
    auto *external = new BatarySituation(theme);
    external->setLabel(trEn(QStringLiteral("Akü Voltajı"), QStringLiteral("External Battery")));
    auto *solar = new SolarPanelSituation(theme);
    auto *cover = new IsPanelDoorOpen(theme);
    if (withData) {
        gsm->setValue(75);
        internal->setPercent(internalBatteryPercent(12.0));
        internal->setVoltage(12.0);
        external->setPercent(externalBatteryPercent(11.0));
        external->setVoltage(11.0);
        solar->setConnected(true);
        solar->setVoltage(18.4);
        cover->setOpen(true);
        cover->setLastOpening(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC));
    }

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(30, 30, 30, 30);
    grid->setSpacing(10);
    const QList<QWidget *> cards { station, gsm, internal, external };
    for (int i = 0; i < cards.size(); ++i) {
        grid->addWidget(cards.at(i), narrow ? i : 0, narrow ? 0 : i);
    }
    grid->addWidget(solar, narrow ? 4 : 1, 0, 1, narrow ? 1 : 2);
    grid->addWidget(cover, narrow ? 5 : 1, narrow ? 0 : 2, 1, narrow ? 1 : 2);
    grid->setRowStretch(narrow ? 6 : 2, 1);
    return page;
}

void showCards(AppContext &context, bool withData, bool narrow)
{
    context.navigator()->replaceAll(new Empty_Screen_Wrapper(cardPage(context, withData, narrow)));
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_data"),
        [](AppContext &context) { showCards(context, true, false); }, QSize(1280, 560) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_no_data"),
        [](AppContext &context) { showCards(context, false, false); }, QSize(1280, 560) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_narrow"),
        [](AppContext &context) { showCards(context, true, true); }, QSize(420, 1700) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_copied"),
        [](AppContext &context) {
            showCards(context, true, false);
            if (auto *copy = context.navigator()->findChild<QToolButton *>(QStringLiteral("copyButton"))) {
                copy->click();
            }
        },
        QSize(1280, 560) }),
};

} // namespace
