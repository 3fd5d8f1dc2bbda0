/*
 * Builds the device dashboard: an app bar with menu, title, Refresh and Exit, over a scrolling
 * body of status cards in responsive rows that a DeviceCardsBinding keeps in step with the device
 * manager notifier. getDeviceStatus is a coroutine that awaits three reads in turn, stores each
 * result in the notifier and stops at the first failure with an error popup; m_isLoading guards it
 * and disables Refresh and Exit while it runs. The station settings are also written to the record
 * database on a worker thread, each write chained after the previous one through m_stationWrite.
 * The title follows the notifier's changed signal and the icons and colours follow the theme
 * notifier.
 */
#include "screens/device_info_screen.h"

#include "api/device_manager/status_requests.h"
#include "components/app_bar_style.h"
#include "components/app_icons.h"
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
#include "components/dialogs.h"
#include "components/drawer_single_station.h"
#include "components/instant_value_tab_panel_item.h"
#include "components/navigator.h"
#include "components/responsive_row.h"
#include "components/screen_title.h"
#include "components/side_drawer.h"
#include "components/style_sheet.h"
#include "components/vertical_scroll_area.h"
#include "database/record_db_manager.h"
#include "database/record_file_worker.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QCoro/QCoroFuture>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int appBarHeight = 56;
constexpr int bodyMargin = 30;
constexpr int bodyGap = 10;

// Lines 1 and 2: four cards in 83 segments, all four side by side from md, two a line at sm
// (with a 3-segment gap between them), one a line at xs with a 10-high gap line between them.
constexpr ResponsiveSpans quarterCard { .xs = 83, .sm = 40, .md = 20 };
constexpr ResponsiveSpans cardGapLine { .xs = 83, .sm = 0, .md = 1 };
constexpr ResponsiveSpans pairGap { .xs = 0, .sm = 3, .md = 0 };
// Line 3: two cards in 61 segments, side by side from md.
constexpr ResponsiveSpans halfCard { .xs = 61, .sm = 61, .md = 30 };
constexpr ResponsiveSpans halfGap { .xs = 61, .sm = 61, .md = 1 };

// A line of four cards with the gaps between them.
QWidget *quarterLine(const QString &objectName, const QList<QWidget *> &cards)
{
    auto *line = new QWidget;
    line->setObjectName(objectName);
    auto *row = new ResponsiveRow(line, 83);
    for (qsizetype index = 0; index < cards.size(); ++index) {
        row->addWidget(cards.at(index), quarterCard);
        // After the first and third cards only, so the pair gap separates the two cards of each
        // pair at sm.
        if (index == 0 || index == 2) {
            row->addSpacing(QSize(10, 50), pairGap);
        }
        // No gap line follows the last card.
        if (index < cards.size() - 1) {
            row->addSpacing(QSize(10, 10), cardGapLine);
        }
    }
    return line;
}

// The notifier holding what is known of the logged-in logger; the cards, title and load sequence
// all read or fill it.
DeviceManagerNotifier &holder()
{
    return AppContext::instance()->deviceManagerNotifier();
}

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

QToolButton *appBarButton(const QString &objectName)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    return button;
}

} // namespace

Device_Info_Screen::Device_Info_Screen(QWidget *parent)
    : QWidget(parent)
    , m_appBar(new QWidget)
    , m_menuButton(appBarButton(QStringLiteral("menuButton")))
    , m_title(new ScreenTitle(QString()))
    , m_refreshButton(appBarButton(QStringLiteral("refreshButton")))
    , m_exitButton(appBarButton(QStringLiteral("exitButton")))
    , m_body(new QWidget)
    , m_bodyLayout(new QVBoxLayout(m_body))
{
    setObjectName(QStringLiteral("deviceInfoScreen"));
    setAutoFillBackground(true);

    m_appBar->setObjectName(QStringLiteral("deviceInfoAppBar"));
    m_appBar->setAutoFillBackground(true);
    m_appBar->setFixedHeight(appBarHeight);
    m_title->setObjectName(QStringLiteral("deviceInfoTitle"));
    const QString menuText = trEn(QStringLiteral("Menü"), QStringLiteral("Menu"));
    m_menuButton->setAccessibleName(menuText);
    m_menuButton->setToolTip(menuText);
    m_exitButton->setText(trEn(QStringLiteral("Çıkış"), QStringLiteral("Exit")));
    m_exitButton->setAccessibleName(m_exitButton->text());
    // Refresh and Exit show their text beside the icon; the menu button shows only an icon, with
    // its text as tooltip and accessible name.
    for (QToolButton *button : { m_refreshButton, m_exitButton }) {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    auto *appBarLayout = new QHBoxLayout(m_appBar);
    appBarLayout->setContentsMargins(8, 0, 12, 0);
    appBarLayout->setSpacing(8);
    appBarLayout->addWidget(m_menuButton);
    appBarLayout->addWidget(m_title, 1);
    appBarLayout->addWidget(m_refreshButton);
    appBarLayout->addWidget(m_exitButton);

    m_body->setObjectName(QStringLiteral("deviceInfoBody"));
    m_bodyLayout->setContentsMargins(bodyMargin, bodyMargin, bodyMargin, bodyMargin);
    m_bodyLayout->setSpacing(bodyGap);
    buildCards();
    m_bodyLayout->addStretch();

    m_scroll = verticalScrollArea(QStringLiteral("deviceInfoScroll"), m_body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(m_scroll, 1);

    connect(m_menuButton, &QToolButton::clicked, this, &Device_Info_Screen::openDrawer);
    // Wrapped in a lambda so that clicked's bool is not passed on; the returned task is not
    // awaited, and the sequence carries on by itself.
    connect(m_refreshButton, &QToolButton::clicked, this, [this] { getDeviceStatus(); });
    connect(m_exitButton, &QToolButton::clicked, this, &Device_Info_Screen::exit);
    connect(&holder(), &DeviceManagerNotifier::changed, this, &Device_Info_Screen::rebuild);
    connect(&theme(), &ColorNotifire::changed, this, &Device_Info_Screen::applyTheme);

    // Sets Refresh's initial text and enables both buttons before the first frame.
    setLoading(false);
    rebuild();
    applyTheme();
    // The first frame shows what the holder has; the reading starts after it.
    QTimer::singleShot(0, this, [this] { getDeviceStatus(); });
}

QCoro::Task<> Device_Info_Screen::getDeviceStatus()
{
    // Refresh is disabled while a sequence runs; this also covers a second press queued before it.
    if (m_isLoading) {
        co_return;
    }
    // The screen can be deleted while a read is awaited; the guarded pointer shows this after each
    // co_await.
    QPointer<Device_Info_Screen> self(this);
    setLoading(true);
    DeviceManagerNotifier &notifier = holder();
    // Read once, so all three requests of one sequence go to the same logger with the same token.
    const QString baseAddress = ConnectedDevice::baseAddress();
    const QString token = ConnectedDevice::token();
    const DialogHandle loading
        = showLoadingDialog(this, theme(), trEn(QStringLiteral("Yükleniyor.."), QStringLiteral("Loading..")));

    // A dashboard that has left the navigator while a read was awaited stops there and leaves the
    // holder alone: after leaving a logger nothing more of it is stored.
    const auto gone = [&self] { return !self || !self->isShown(); };
    // Undoes what the sequence started: clears the loading state, re-enabling Refresh and Exit,
    // closes the dialog and shows the reason; only called after gone() has been checked.
    const auto fail = [&self, &loading](const QString &text) {
        self->setLoading(false);
        loading.close();
        showErrorPopup(self, theme(), { .title = QStringLiteral("Cihaz Durumu Okurken Hata"), .message = text });
    };

    const Result<InstantValuesResponse> instants = co_await fetchInstantValueList(baseAddress, token);
    if (gone()) {
        co_return;
    }
    if (!instants) {
        fail(instants.error());
        co_return;
    }
    // Both lists are parsed before either is stored, so if one fails the holder keeps its old
    // values and alarms; the values' error is shown if both fail.
    const Result<QList<InstantValue>> values = instants->getInstantValues();
    const Result<QList<ActiveAlarms>> alarms = instants->getActiveAlarms();
    if (!values || !alarms) {
        fail(!values ? values.error() : alarms.error());
        co_return;
    }
    notifier.setInstantValues(*values);
    notifier.setActiveAlarms(*alarms);

    const Result<StationSettings> settings = co_await fetchStationSettings(baseAddress, token);
    if (gone()) {
        co_return;
    }
    if (!settings) {
        fail(settings.error());
        co_return;
    }
    notifier.setStationSettings(*settings);
    // Not awaited: the status read starts at once, and a failed write reports itself.
    updateStationOnDB(*settings);

    const Result<DeviceStatusResponse> status = co_await fetchDeviceStatus(baseAddress, token);
    if (gone()) {
        co_return;
    }
    if (!status) {
        fail(status.error());
        co_return;
    }
    // A successful parse can still hold no status; that empty optional is stored as it is.
    const Result<std::optional<DeviceStatus>> deviceStatus = status->getStatus();
    if (!deviceStatus) {
        fail(deviceStatus.error());
        co_return;
    }
    notifier.setDeviceStatus(*deviceStatus);
    // The loading state ends only after all three results have been stored.
    setLoading(false);
    loading.close();
}

// Settings are taken by value, so the coroutine frame keeps its own copy across the co_await.
QCoro::Task<> Device_Info_Screen::updateStationOnDB(StationSettings settings)
{
    QPointer<Device_Info_Screen> self(this);
    // The file is opened, written and closed on a worker: a long name takes its time off the window.
    // An unusable uuid is refused there and the write fails with its reason.
    const RecordFileWorker file(settings.uuid);
    const DBStation station {
        .uuid = settings.uuid, .name = settings.name, .code = settings.code, .qduRbn = settings.qduRbn
    };
    // Each refresh's row lands after the one before it, so the row ends with the settings read last.
    const QFuture<Result<void>> writing
        = file.run([earlier = m_stationWrite, station](RecordDBManager &manager) mutable {
              earlier.waitForFinished();
              return manager.updateStation(station);
          });
    // Stored before the await, so a refresh started in the meantime chains after this write.
    m_stationWrite = writing;
    const Result<void> written = co_await writing;
    // The failure is shown only while the screen still exists and is in its navigator.
    if (!written && self && self->isShown()) {
        showErrorPopup(self, theme(), { .title = QStringLiteral("Güncelleme Hatası"), .message = written.error() });
    }
}

void Device_Info_Screen::setLoading(bool loading)
{
    m_isLoading = loading;
    // Exit is disabled as well, so the logger cannot be left in the middle of a sequence.
    m_refreshButton->setEnabled(!loading);
    m_exitButton->setEnabled(!loading);
    m_refreshButton->setText(loading ? trEn(QStringLiteral("Yükleniyor.."), QStringLiteral("Loading.."))
                                     : trEn(QStringLiteral("Yenile"), QStringLiteral("Refresh")));
    m_refreshButton->setAccessibleName(m_refreshButton->text());
}

void Device_Info_Screen::openDrawer()
{
    // Made anew on each press with this screen as its parent; no field keeps it.
    auto *drawer = new SideDrawer(this, new DrawerSingleStation);
    drawer->setAccessibleName(m_menuButton->accessibleName());
}

void Device_Info_Screen::exit()
{
    // Mirrors the disabled button, for a click already queued when loading began.
    if (m_isLoading) {
        return;
    }
    // The holder is logged out first, then the screen is popped if it has a navigator.
    holder().logOut();
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

void Device_Info_Screen::buildCards()
{
    ColorNotifire &colors = theme();
    DeviceManagerNotifier &notifier = holder();
    DeviceCardsBinding::Cards cards;
    cards.networkInterfaces = new NetworkInterfacesInfo(colors);
    cards.station = new StationInfo(colors);
    cards.coordinateAndRecord = new CoordinateInfoAndRecordStatus(colors);
    // Not part of the binding's card set: it takes the notifier directly.
    auto *alarms = new AlarmSituations(colors, notifier);
    cards.storage = new StorageIndicator(colors);
    cards.gsmSignal = new DeviceReadValue(colors);
    cards.internalBattery = new BatarySituation(colors);
    cards.externalBattery = new BatarySituation(colors);
    cards.solarPanel = new SolarPanelSituation(colors);
    cards.panelCover = new IsPanelDoorOpen(colors);

    const QList<std::pair<QWidget *, QString>> names {
        { cards.networkInterfaces, QStringLiteral("networkInterfacesCard") },
        { cards.station, QStringLiteral("stationInfoCard") },
        { cards.coordinateAndRecord, QStringLiteral("coordinateCard") },
        { alarms, QStringLiteral("alarmsCard") },
        { cards.storage, QStringLiteral("storageCard") },
        { cards.gsmSignal, QStringLiteral("gsmCard") },
        { cards.internalBattery, QStringLiteral("internalBatteryCard") },
        { cards.externalBattery, QStringLiteral("externalBatteryCard") },
        { cards.solarPanel, QStringLiteral("solarPanelCard") },
        { cards.panelCover, QStringLiteral("panelDoorCard") },
    };
    for (const auto &[card, name] : names) {
        card->setObjectName(name);
    }

    m_bodyLayout->addWidget(quarterLine(
        QStringLiteral("statusLine1"), { cards.networkInterfaces, cards.station, cards.coordinateAndRecord, alarms }));
    auto *instantValues = new InstantValueTabPanelItem;
    instantValues->setObjectName(QStringLiteral("instantValuesPanel"));
    m_bodyLayout->addWidget(instantValues);
    m_bodyLayout->addWidget(quarterLine(QStringLiteral("statusLine2"),
        { cards.storage, cards.gsmSignal, cards.internalBattery, cards.externalBattery }));

    auto *line3 = new QWidget;
    line3->setObjectName(QStringLiteral("statusLine3"));
    auto *row3 = new ResponsiveRow(line3, 61);
    row3->addWidget(cards.solarPanel, halfCard);
    row3->addSpacing(QSize(10, 10), halfGap);
    row3->addWidget(cards.panelCover, halfCard);
    m_bodyLayout->addWidget(line3);

    // Every change of the holder gives the cards what it holds now, or their "no data" inputs.
    new DeviceCardsBinding(notifier, cards, this);
}

void Device_Info_Screen::rebuild()
{
    // Shows "Empty" while the holder has no user name.
    m_title->setFullText(holder().username().value_or(QStringLiteral("Empty")));
}

void Device_Info_Screen::applyTheme()
{
    const ColorNotifire &colors = theme();
    const QColor ink = colors.textcolore();
    m_menuButton->setIcon(AppIcons::menu(ink, 24));
    m_refreshButton->setIcon(AppIcons::refresh(ink, 24));
    m_exitButton->setIcon(AppIcons::logout(ink, 24));
    AppBarStyle::apply(this, m_appBar, colors);
    m_scroll->verticalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(colors.textcolore2()));
}

bool Device_Info_Screen::isShown() const
{
    // False when the screen has no navigator or its navigator no longer holds it; the coroutines
    // use this to stop after a late reply.
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}
