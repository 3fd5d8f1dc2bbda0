/*
 * Shows the given stations on a tile map under an app bar, with a side drawer that lists them and
 * detail sheets that open over the map. The constructor builds one map object per station and
 * draws the markers. On the next turn of the event loop it creates the photo folder, centers the
 * map on the stations and opens the drawer. m_mapObjects is the shared state: the drawer, the
 * markers and the alarm checks all index into it. refreshMarkers and showOutcome redraw from it
 * after every change.
 */
#include "screens/multi_connection/map_screen.h"

#include "components/app_icons.h"
#include "components/dialogs.h"
#include "components/go_back_button.h"
#include "components/map/station_detail_sheet.h"
#include "components/map/station_map_drawer.h"
#include "components/map/tile_map_view.h"
#include "components/navigator.h"
#include "components/screen_title.h"
#include "components/side_drawer.h"
#include "components/style_sheet.h"
#include "helpers/station_alarm_check.h"
#include "helpers/station_photos.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QDir>
#include <QHBoxLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <numeric>
#include <vector>

namespace {

// Fixed height of the app bar, in pixels.
constexpr int appBarHeight = 56;
// Colour of the free dot's icon, which does not change with the theme.
const QColor dotBlue(0x1E, 0x63, 0xC8);

// The shared theme; the constructor reconnects applyTheme to its changed signal.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

// Starts from 0.0, so an empty list sums to zero.
double sum(const QList<double> &values)
{
    return std::accumulate(values.cbegin(), values.cend(), 0.0);
}

} // namespace

MapScreen::MapScreen(const QList<MCStationOperation> &stations, QWidget *parent)
    : QWidget(parent)
    , m_appBar(new QWidget)
    , m_title(new ScreenTitle(trEn(QStringLiteral("Haritalar"), QStringLiteral("Maps"))))
    , m_drawerButton(new QToolButton)
    , m_map(new TileMapView(openStreetMapTileLayer()))
{
    setObjectName(QStringLiteral("mapScreen"));
    setAccessibleName(m_title->fullText());
    setAutoFillBackground(true);
    // Every station starts with no alarm and an empty status text. Its position here is the index
    // that the drawer, the marker table and the detail sheet use.
    for (const MCStationOperation &station : stations) {
        m_mapObjects.append({ false, QString(), station });
    }

    m_appBar->setObjectName(QStringLiteral("mapAppBar"));
    m_appBar->setAutoFillBackground(true);
    m_appBar->setFixedHeight(appBarHeight);
    m_title->setObjectName(QStringLiteral("mapTitle"));
    // Named as every screen's side menu is.
    const QString stationsText = trEn(QStringLiteral("Menü"), QStringLiteral("Menu"));
    m_drawerButton->setObjectName(QStringLiteral("mapDrawerButton"));
    m_drawerButton->setAccessibleName(stationsText);
    m_drawerButton->setToolTip(stationsText);
    m_drawerButton->setAutoRaise(true);
    m_drawerButton->setCursor(Qt::PointingHandCursor);
    m_drawerButton->setIconSize(QSize(24, 24));
    auto *barLayout = new QHBoxLayout(m_appBar);
    barLayout->setContentsMargins(8, 0, 12, 0);
    barLayout->setSpacing(8);
    barLayout->addWidget(new GoBackButton);
    barLayout->addWidget(m_title, 1);
    barLayout->addWidget(m_drawerButton);

    m_map->setObjectName(QStringLiteral("stationMap"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_appBar);
    layout->addWidget(m_map, 1);

    connect(m_drawerButton, &QToolButton::clicked, this, &MapScreen::openDrawer);
    // A marker's index is mapped back through m_markerStations, because stations without a marker
    // are skipped. For stations 0, 1 and 2 where 1 has no marker, markers 0 and 1 open stations 0
    // and 2.
    connect(m_map, &TileMapView::markerClicked, this, [this](int marker) {
        // The free dot comes after the stations' markers and opens nothing.
        if (marker < m_markerStations.size()) {
            openStationDetail(m_markerStations.at(marker), true);
        }
    });
    connect(m_map, &TileMapView::mapClicked, this, &MapScreen::placeDot);
    connect(&theme(), &ColorNotifire::changed, this, &MapScreen::applyTheme);
    applyTheme();
    refreshMarkers();
    // Draws at the default center and zoom first; getCenterLocation moves the map once the
    // deferred steps run.
    m_map->moveTo(m_center, m_zoom);

    // Runs after the constructor has returned, on the next turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        createFolder();
        getCenterLocation();
        openDrawer();
    });
}

MapScreen::~MapScreen() = default;

StationMapDrawer *MapScreen::drawerPanel() const
{
    // Null both when no drawer was made and when it is closed, so callers treat a closed drawer as
    // absent.
    return m_drawer && m_drawer->isOpen() ? qobject_cast<StationMapDrawer *>(m_drawer->panel()) : nullptr;
}

void MapScreen::createFolder()
{
    // mkpath also succeeds when the folder already exists, so the popup only appears when creation
    // fails.
    if (QDir().mkpath(StationPhotos::imageRoot())) {
        return;
    }
    showErrorPopup(this, theme(),
        { trEn(QStringLiteral("Hata"), QStringLiteral("Error")),
            trEn(QStringLiteral("Cihazınızda yerel dosya oluşturulamadı\nAyarlardan uygulama izinlerini kontrol ediniz"),
                QStringLiteral("Failed to create local file on your device\nCheck application permissions in settings")) });
}

void MapScreen::getCenterLocation()
{
    // A station at exactly 0,0 counts as having no position and is left out. Any station with a
    // position switches the zoom to stationsZoom.
    for (const StationMapObject &object : std::as_const(m_mapObjects)) {
        const MCStation &station = object.station.station;
        if (station.latitude != 0.0 || station.longitude != 0.0) {
            m_latitudes.append(station.latitude);
            m_longitudes.append(station.longitude);
            m_zoom = stationsZoom;
        }
    }
    // The center is the mean position, e.g. latitudes 40 and 42 give 41. If either sum is zero,
    // including when positions cancel out, the default center stays.
    if (sum(m_latitudes) != 0.0 && sum(m_longitudes) != 0.0) {
        m_center = { sum(m_latitudes) / m_latitudes.size(), sum(m_longitudes) / m_longitudes.size() };
    }
    m_map->moveTo(m_center, m_zoom);
}

void MapScreen::openDrawer()
{
    // Does nothing while the drawer is open. A closed one is replaced by a new panel built from
    // the current objects and put-dot state.
    if (drawerPanel()) {
        return;
    }
    auto *panel = new StationMapDrawer(m_mapObjects, m_putDot);
    connect(panel, &StationMapDrawer::detailRequested, this, [this](int index) { openStationDetail(index, false); });
    connect(panel, &StationMapDrawer::zoomRequested, this, &MapScreen::zoomToStation);
    connect(panel, &StationMapDrawer::checkAlarmsRequested, this, [this] { getAlarms(); });
    connect(panel, &StationMapDrawer::putDotToggled, this, &MapScreen::setPutDot);
    m_drawer = new SideDrawer(this, panel, SideDrawer::Edge::End);
    m_drawer->setAccessibleName(m_drawerButton->accessibleName());
}

void MapScreen::zoomToStation(int index)
{
    // Ignores an index outside the station list.
    if (index < 0 || index >= m_mapObjects.size()) {
        return;
    }
    const MCStation &station = m_mapObjects.at(index).station.station;
    m_map->moveTo({ station.latitude, station.longitude }, stationZoom);
    if (m_drawer) {
        m_drawer->closeDrawer();
    }
}

void MapScreen::openStationDetail(int index, bool fromMarker)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator || index < 0 || index >= m_mapObjects.size()) {
        return;
    }
    // The sheet covers the map; the drawer makes way for it rather than wait behind it.
    if (m_drawer) {
        m_drawer->closeDrawer();
    }
    // The opener tells the sheet whether a map marker or the drawer asked for it.
    navigator->push(new StationDetailSheet(m_mapObjects.at(index).station,
        fromMarker ? StationDetailSheet::Opener::Marker : StationDetailSheet::Opener::Drawer));
}

void MapScreen::setPutDot(bool on)
{
    // An unchanged state skips the redraw.
    if (m_putDot == on) {
        return;
    }
    m_putDot = on;
    refreshMarkers();
}

void MapScreen::placeDot(const Coordinate &position)
{
    // Map clicks are ignored unless put-dot is on. The last position is kept while it is off, so
    // turning it on again shows that dot.
    if (!m_putDot) {
        return;
    }
    m_dotPosition = position;
    refreshMarkers();
}

QCoro::Task<> MapScreen::getAlarms()
{
    // With no stations, only an informational popup appears and no check starts.
    if (m_mapObjects.isEmpty()) {
        showInfoPopup(this,
            trEn(QStringLiteral("Henüz istasyon eklemediniz\nLütfen istasyon eklemeyi deneyiniz"),
                QStringLiteral("You haven't added a station yet\nPlease try to add a station")),
            theme(), trEn(QStringLiteral("Dikkat"), QStringLiteral("Attention")));
        co_return;
    }
    // Every check starts at once; each writes its outcome as soon as it ends.
    std::vector<QCoro::Task<>> checks;
    for (int index = 0; index < m_mapObjects.size(); ++index) {
        checks.push_back(handleStationAlarm(index));
    }
    // Awaiting in order only keeps getAlarms alive until the last check ends; each outcome is
    // already shown when its own check finishes.
    for (QCoro::Task<> &check : checks) {
        co_await std::move(check);
    }
}

QCoro::Task<> MapScreen::handleStationAlarm(int index)
{
    // Guards against the screen being destroyed while the check is awaited.
    QPointer<MapScreen> self(this);
    m_mapObjects[index].statusText = trEn(QStringLiteral("Alarm durumu okunuyor"), QStringLiteral("Reading alarm status"));
    showOutcome();
    // The station is copied before the await, so the check does not depend on m_mapObjects staying
    // unchanged.
    MCStation station = m_mapObjects.at(index).station.station;
    const Result<StationAlarmCheck::Outcome> outcome = co_await StationAlarmCheck::check(std::move(station));
    // Stops if the screen is gone or the list no longer has this index.
    if (!self || index >= m_mapObjects.size()) {
        co_return;
    }
    StationMapObject &object = m_mapObjects[index];
    // A failed read is flagged as an alarm, so its marker shows the alarm flag.
    if (!outcome) {
        object.hasAlarm = true;
        object.statusText
            = trEn(QStringLiteral("Alarm durumu okunamadı"), QStringLiteral("Alarm status could not be read"));
    } else if (!outcome->alarms.isEmpty()) {
        object.hasAlarm = true;
        object.statusText = trEn(QStringLiteral("Aktif Alarm Var"), QStringLiteral("Active Alarm"));
    } else {
        object.hasAlarm = false;
        object.statusText = trEn(QStringLiteral("Aktif Alarm Yok"), QStringLiteral("No Active Alarm"));
    }
    showOutcome();
}

// Redraws the markers and pushes the objects into an open drawer. A closed drawer picks them up
// the next time openDrawer builds a panel.
void MapScreen::showOutcome()
{
    refreshMarkers();
    if (StationMapDrawer *panel = drawerPanel()) {
        panel->setObjects(m_mapObjects);
    }
}

void MapScreen::refreshMarkers()
{
    // Both icons are built once per refresh and shared by every marker.
    const QPixmap flag = AppIcons::flag(StationMapColors::alarm, markerSize);
    const QPixmap pin = AppIcons::pin(StationMapColors::quiet, markerSize);
    QList<MapMarker> markers;
    m_markerStations.clear();
    for (int index = 0; index < m_mapObjects.size(); ++index) {
        const StationMapObject &object = m_mapObjects.at(index);
        if (!object.hasMarker()) {
            continue;
        }
        const MCStation &station = object.station.station;
        markers.append({ { station.latitude, station.longitude }, object.hasAlarm ? flag : pin, station.stationName });
        m_markerStations.append(index);
    }
    // The dot goes last, so its marker index is never below m_markerStations.size(); the click
    // handler relies on this to ignore it.
    if (m_putDot && m_dotPosition) {
        markers.append({ *m_dotPosition, AppIcons::location(dotBlue, dotIconSize), QString() });
    }
    m_map->setMarkers(markers);
}

void MapScreen::applyTheme()
{
    const ColorNotifire &colors = theme();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.bgcolore());
    palette.setColor(QPalette::WindowText, colors.textcolore());
    palette.setColor(QPalette::ButtonText, colors.textcolore());
    setPalette(palette);
    QPalette barPalette = m_appBar->palette();
    barPalette.setColor(QPalette::Window, colors.containcolore1());
    m_appBar->setPalette(barPalette);
    const QColor ink = colors.textcolore();
    // The menu icon is rebuilt in the new text colour, and the focus border uses that colour as
    // well.
    m_drawerButton->setIcon(AppIcons::menu(ink, 24));
    m_drawerButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 6px; }"
                                                 "QToolButton:focus { border: 1px solid %1; border-radius: 6px; }")
                                      .arg(StyleSheet::color(ink)));
}
