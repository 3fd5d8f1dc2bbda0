#pragma once

#include "apimodels/coordinate.h"
#include "components/map/tile_source.h"

#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <optional>

class QLabel;
class TileLoader;

// A marker on the map: an icon centred on a position, and the text shown when the pointer rests on
// it (plain text, whatever it holds).
struct MapMarker
{
    Coordinate position;
    QPixmap icon;
    QString toolTip;
};

// A slippy map of XYZ raster tiles in the Web Mercator projection, with markers on it. Dragging
// moves the map and the wheel zooms it around the pointer; the arrow keys, "+" and "-" do the same
// from the keyboard. A click (a press and release without a drag) on a marker or on the map is
// reported. The view is not bound to the world's edges; the world repeats sideways. While the tile
// server cannot be reached a line at the view's foot says so.
class TileMapView : public QWidget
{
    Q_OBJECT

public:
    explicit TileMapView(TileSource source, QWidget *parent = nullptr);
    ~TileMapView() override;

    Coordinate center() const { return m_center; }
    double zoom() const { return m_zoom; }
    // Shows the position at the middle of the view at that zoom.
    void moveTo(const Coordinate &center, double zoom);

    static constexpr double minimumZoom = 0.0;
    // Far beyond the last zoom with tiles of its own (19), whose tiles are enlarged.
    static constexpr double maximumZoom = 24.0;

    const QList<MapMarker> &markers() const { return m_markers; }
    void setMarkers(const QList<MapMarker> &markers);

    // Where a position is drawn in the view (the copy of the world nearest the centre), and back.
    QPointF toView(const Coordinate &position) const;
    Coordinate toCoordinate(const QPointF &viewPoint) const;
    // The topmost marker whose icon covers the point.
    std::optional<int> markerAt(const QPointF &viewPoint) const;

    // One tile of the painted view: the tile and where it goes.
    struct PlacedTile
    {
        TileKey key;
        QRect target;
    };
    // The tiles that cover the view: the zoom with tiles nearest the view's zoom, columns wrapped
    // around the world, rows outside the world left out.
    QList<PlacedTile> visibleTiles() const;

    TileLoader &loader() const { return *m_loader; }

Q_SIGNALS:
    void markerClicked(int index);
    void mapClicked(const Coordinate &position);
    void viewChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int tileZoom() const;
    // Moves the map by a distance in view pixels.
    void panBy(const QPointF &delta);
    // Changes the zoom, keeping the position under `anchor` where it is.
    void zoomAround(double zoom, const QPointF &anchor);
    // A tile of a lower zoom in memory that covers the missing one, with the part of it to draw.
    bool drawFallback(QPainter &painter, const PlacedTile &tile) const;

    void placeNotice();

    TileLoader *m_loader;
    QLabel *m_notice;
    Coordinate m_center;
    double m_zoom = 2.0;
    QList<MapMarker> m_markers;
    std::optional<QPointF> m_pressedAt;
    QPointF m_lastDragPoint;
    bool m_dragging = false;
};
