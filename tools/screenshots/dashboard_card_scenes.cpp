// The dashboard's cards, with a logger's data and before any has been read, wide and narrow.

#include "screenshot_registry.h"

#include "components/dashboard/batary_situation.h"
#include "components/dashboard/device_read_value.h"
#include "components/dashboard/is_panel_door_open.h"
#include "components/dashboard/solar_panel_situation.h"
#include "components/dashboard/station_info.h"
#include "components/empty_screen_wrapper.h"
#include "components/responsive_row.h"
#include "helpers/battery_percentage.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"

#include <QVBoxLayout>
#include <QToolButton>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Four cards to a line of 83 segments, the dashboard's way: side by side from md, two to a line at
// sm, one to a line at xs with a gap of 10 between them.
ResponsiveRow *cardLine(const QList<QWidget *> &cards)
{
    auto *row = new ResponsiveRow(83);
    const ResponsiveSpans card { .xs = 83, .sm = 40, .md = 20 };
    const ResponsiveSpans gap { .xs = 83, .sm = 0, .md = 1 };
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

QWidget *cardPage(AppContext &context, bool withData)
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
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(10);
    column->addLayout(cardLine({ station, gsm, internal, external }));
    auto *lastLine = new ResponsiveRow(61);
    lastLine->addWidget(solar, { .xs = 61, .sm = 61, .md = 30 });
    lastLine->addSpacing(QSize(10, 10), { .xs = 61, .sm = 61, .md = 1 });
    lastLine->addWidget(cover, { .xs = 61, .sm = 61, .md = 30 });
    column->addLayout(lastLine);
    column->addStretch();
    return page;
}

void showCards(AppContext &context, bool withData)
{
    context.navigator()->replaceAll(new Empty_Screen_Wrapper(cardPage(context, withData)));
}

const ScreenshotRegistration scenes[] = {
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_data"),
        [](AppContext &context) { showCards(context, true); }, QSize(1280, 560) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_no_data"),
        [](AppContext &context) { showCards(context, false); }, QSize(1280, 560) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_two_a_line"),
        [](AppContext &context) { showCards(context, true); }, QSize(700, 1000) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_narrow"),
        [](AppContext &context) { showCards(context, true); }, QSize(420, 1700) }),
    ScreenshotRegistration({ QStringLiteral("dashboard_cards_copied"),
        [](AppContext &context) {
            showCards(context, true);
            if (auto *copy = context.navigator()->findChild<QToolButton *>(QStringLiteral("copyButton"))) {
                copy->click();
            }
        },
        QSize(1280, 560) }),
};

} // namespace
