#pragma once

#include "apimodels/coordinate.h"
#include "components/map/station_map_object.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QToolButton;
class ScreenTitle;
class SideDrawer;
class StationMapDrawer;
class TileMapView;

// The saved stations on a map: a green pin for a station without a known alarm, a red flag for one
// with an active alarm or whose alarm check failed. The end drawer lists the stations (details, zoom
// to one) and holds the options: check the alarms of every station once, and put a free dot on
// the map with a click. The stations are the ones the station list showed when it opened the map;
// nothing of the screen is kept after it closes.
class MapScreen : public QWidget
{
    Q_OBJECT

public:
    explicit MapScreen(const QList<MCStationOperation> &stations, QWidget *parent = nullptr);
    ~MapScreen() override;

    const QList<StationMapObject> &mapObjects() const { return m_mapObjects; }
    TileMapView *mapView() const { return m_map; }
    // The open end drawer's panel, or nullptr.
    StationMapDrawer *drawerPanel() const;

    bool putDot() const { return m_putDot; }
    void setPutDot(bool on);
    std::optional<Coordinate> dotPosition() const { return m_dotPosition; }

    // Where the map opens when no station has a position.
    static constexpr Coordinate defaultCenter { 39.288798, 35.059479 };
    static constexpr double defaultZoom = 6.75;
    static constexpr double stationsZoom = 7.0;
    static constexpr double stationZoom = 18.0;
    static constexpr int markerSize = 30;
    static constexpr int dotIconSize = 32;

    // Checks the alarms of every station at once; ends when every check has ended.
    QCoro::Task<> getAlarms();
    // Moves the map to the station and closes the drawer.
    void zoomToStation(int index);
    void openStationDetail(int index, bool fromMarker);
    void openDrawer();

private:
    void createFolder();
    void getCenterLocation();
    QCoro::Task<> handleStationAlarm(int index);
    void showOutcome();
    void refreshMarkers();
    void placeDot(const Coordinate &position);
    void applyTheme();

    QList<StationMapObject> m_mapObjects;
    QList<double> m_latitudes;
    QList<double> m_longitudes;
    Coordinate m_center = defaultCenter;
    double m_zoom = defaultZoom;
    std::optional<Coordinate> m_dotPosition;
    bool m_putDot = false;
    // Which station each marker stands for; the free dot, when shown, comes after them.
    QList<int> m_markerStations;

    QWidget *m_appBar;
    ScreenTitle *m_title;
    QToolButton *m_drawerButton;
    TileMapView *m_map;
    QPointer<SideDrawer> m_drawer;
};
