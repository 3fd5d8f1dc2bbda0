/*
 * Draws a tiled map: m_center and a fractional m_zoom select tiles from TileLoader, which are
 * drawn scaled to the view. Coarser cached tiles are enlarged in place of missing ones, and
 * markers are drawn on top. Each paint hands the tiles it lacked to the loader with setWanted, and
 * each tileReady repaints. Drags, the wheel and keys change the view through panBy or zoomAround,
 * and both end in moveTo, which clamps the zoom and emits viewChanged. A release without a drag
 * becomes markerClicked or mapClicked, and a label at the foot shows while the loader reports
 * failing fetches.
 */
#include "components/map/tile_map_view.h"

#include "components/map/tile_loader.h"
#include "components/map/web_mercator.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A press that moves further than this is a drag, not a click.
constexpr double dragThreshold = 4.0;
// One notch of the wheel, and one press of "+" or "-".
constexpr double zoomStep = 0.5;
// One press of an arrow key, in view pixels.
constexpr double keyPanStep = 100.0;
// How many zooms up a missing tile may be stood in for by an enlarged part of a coarser one.
constexpr int fallbackLevels = 4;
// Gap between the notice and the view's edges.
constexpr int noticeMargin = 8;
// Shows wherever neither a tile nor a fallback is drawn.
const QColor groundColor(0xE5, 0xE3, 0xDF);

// The tile that holds a world pixel.
int tileOf(double value)
{
    // Uses floor rather than truncation: world pixel −1 falls in tile −1, the last column of the
    // previous world copy, not in tile 0.
    return int(std::floor(value / WebMercator::tileSize));
}

// The last tile a span ending at this world pixel reaches into: a span that ends exactly on a tile's
// edge does not reach into the tile after it.
int lastTileBefore(double value)
{
    // Example: a span ending exactly two tile widths in gives ceil(2) − 1 = 1; ending one pixel
    // further gives ceil(>2) − 1 = 2.
    return int(std::ceil(value / WebMercator::tileSize)) - 1;
}

} // namespace

TileMapView::TileMapView(TileSource source, QWidget *parent)
    : QWidget(parent)
    , m_loader(new TileLoader(std::move(source), this))
    , m_notice(new QLabel(this))
{
    // Strong focus lets arrow and zoom keys reach keyPressEvent; mouse tracking delivers moves
    // without a button, for the hover cursor.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent fills the whole repainted area with the ground colour first, so Qt need not clear
    // it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(trEn(QStringLiteral("Harita"), QStringLiteral("Map")));
    setMinimumSize(120, 120);
    const QString notice = trEn(QStringLiteral("Harita parçaları alınamıyor; yeniden denenecek."),
        QStringLiteral("Map tiles cannot be fetched; they will be asked for again."));
    m_notice->setObjectName(QStringLiteral("mapTileNotice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setText(notice);
    m_notice->setAccessibleName(notice);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; padding: 4px 8px; "
                                           "border-radius: 4px; }"));
    m_notice->hide();
    // Any ready tile repaints the whole view, and paintEvent then finds it in the cache.
    connect(m_loader, &TileLoader::tileReady, this, [this] { update(); });
    connect(m_loader, &TileLoader::fetchFailingChanged, this, [this](bool failing) {
        m_notice->setVisible(failing);
        placeNotice();
    });
}

TileMapView::~TileMapView() = default;

void TileMapView::moveTo(const Coordinate &center, double zoom)
{
    m_center = center;
    // There is no check for a change; viewChanged is emitted on each call.
    m_zoom = std::clamp(zoom, minimumZoom, maximumZoom);
    update();
    Q_EMIT viewChanged();
}

void TileMapView::setMarkers(const QList<MapMarker> &markers)
{
    m_markers = markers;
    update();
}

QPointF TileMapView::toView(const Coordinate &position) const
{
    const double world = WebMercator::worldSize(m_zoom);
    QPointF delta = WebMercator::project(position, m_zoom) - WebMercator::project(m_center, m_zoom);
    // Wraps to the nearest copy of the world. Example: world width 1024 and delta.x 900 give
    // round(0.88) = 1, so x becomes −124 and the marker shows on the near side across the date
    // line.
    delta.setX(delta.x() - world * std::round(delta.x() / world));
    return QPointF(width() / 2.0, height() / 2.0) + delta;
}

Coordinate TileMapView::toCoordinate(const QPointF &viewPoint) const
{
    const QPointF delta = viewPoint - QPointF(width() / 2.0, height() / 2.0);
    // The inverse of toView's projection, with no sideways wrap.
    return WebMercator::unproject(WebMercator::project(m_center, m_zoom) + delta, m_zoom);
}

std::optional<int> TileMapView::markerAt(const QPointF &viewPoint) const
{
    // Searched last to first, the reverse of drawing order, so the marker drawn on top wins.
    for (qsizetype index = m_markers.size() - 1; index >= 0; --index) {
        const MapMarker &marker = m_markers.at(index);
        const QSizeF size = marker.icon.deviceIndependentSize();
        QRectF area(QPointF(), size);
        area.moveCenter(toView(marker.position));
        if (area.contains(viewPoint)) {
            return int(index);
        }
    }
    return std::nullopt;
}

int TileMapView::tileZoom() const
{
    // Example: m_zoom 12.4 uses zoom-12 tiles drawn 2^0.4 ≈ 1.32 times larger, and 12.6 uses
    // zoom-13 tiles at 2^−0.4 ≈ 0.76. Past the source's maximumZoom, tiles of that zoom are
    // enlarged further.
    return std::clamp(int(std::lround(m_zoom)), 0, m_loader->source().maximumZoom);
}

QList<TileMapView::PlacedTile> TileMapView::visibleTiles() const
{
    const int zoom = tileZoom();
    const double scale = std::exp2(m_zoom - zoom);
    const int count = 1 << zoom;
    const QPointF centre = WebMercator::project(m_center, zoom);
    // The view's left and top edges in world pixels at the tile zoom.
    const double left = centre.x() - width() / 2.0 / scale;
    const double top = centre.y() - height() / 2.0 / scale;
    const double right = left + width() / scale;
    const double bottom = top + height() / scale;

    QList<PlacedTile> tiles;
    // Rows are clamped to the world, so nothing is drawn above or below it; columns are not
    // clamped, so the world repeats sideways.
    const int firstRow = std::max(0, tileOf(top));
    const int lastRow = std::min(count - 1, lastTileBefore(bottom));
    const int firstColumn = tileOf(left);
    const int lastColumn = lastTileBefore(right);
    // Edges are rounded one by one, so neighbouring tiles meet without a seam.
    const auto viewX = [&](int column) { return int(std::lround((column * double(WebMercator::tileSize) - left) * scale)); };
    const auto viewY = [&](int row) { return int(std::lround((row * double(WebMercator::tileSize) - top) * scale)); };
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // Example: with count 4, column −1 gives ((−1 % 4) + 4) % 4 = 3, and column 5 gives 1.
            const int wrapped = ((column % count) + count) % count;
            // A QRect built from two corners includes both, hence the −1: each tile ends one pixel
            // before its neighbour's edge.
            const QRect target(QPoint(viewX(column), viewY(row)), QPoint(viewX(column + 1) - 1, viewY(row + 1) - 1));
            tiles.append({ { zoom, wrapped, row }, target });
        }
    }
    return tiles;
}

bool TileMapView::drawFallback(QPainter &painter, const PlacedTile &tile) const
{
    for (int up = 1; up <= fallbackLevels && tile.key.zoom - up >= 0; ++up) {
        // Example: for tile (10, 5, 6) one level up, the parent is (9, 2, 3), split 2×2; 5 % 2 = 1
        // and 6 % 2 = 0 select its top-right quarter.
        const TileKey parent { tile.key.zoom - up, tile.key.x >> up, tile.key.y >> up };
        const std::optional<QPixmap> pixmap = m_loader->cached(parent);
        if (!pixmap) {
            continue;
        }
        const int parts = 1 << up;
        const double part = double(pixmap->width()) / parts;
        const QRectF source((tile.key.x % parts) * part, (tile.key.y % parts) * part, part, part);
        painter.drawPixmap(QRectF(tile.target), *pixmap, source);
        return true;
    }
    // With no cached ancestor within fallbackLevels, the ground colour shows.
    return false;
}

void TileMapView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), groundColor);
    const QList<PlacedTile> tiles = visibleTiles();
    QList<TileKey> missing;
    // Tiles are off their natural size at a fractional zoom or past the source's maximum zoom;
    // smooth scaling is turned on only then.
    const bool enlarged = !tiles.isEmpty() && tiles.constFirst().target.width() != WebMercator::tileSize;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, enlarged);
    for (const PlacedTile &tile : tiles) {
        // Tiles outside the repainted area are skipped, and so they are not asked for either.
        if (!tile.target.intersects(event->rect())) {
            continue;
        }
        if (const std::optional<QPixmap> pixmap = m_loader->cached(tile.key)) {
            painter.drawPixmap(tile.target, *pixmap);
            continue;
        }
        missing.append(tile.key);
        // A fallback is always an enlargement, so it is drawn smoothly, and the tile setting is
        // then restored.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        drawFallback(painter, tile);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, enlarged);
    }
    // Called on every paint and replaces the loader's queue, so tiles that have left the screen
    // drop out.
    m_loader->setWanted(missing);

    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Drawn in list order after the tiles, so later markers cover earlier ones.
    for (const MapMarker &marker : std::as_const(m_markers)) {
        QRectF area(QPointF(), marker.icon.deviceIndependentSize());
        area.moveCenter(toView(marker.position));
        if (area.intersects(event->rect())) {
            painter.drawPixmap(area.topLeft(), marker.icon);
        }
    }
}

bool TileMapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<int> marker = markerAt(help->pos());
        if (marker && !m_markers.at(*marker).toolTip.isEmpty()) {
            // Escaped inside a rich text span: a station name is shown as it is written.
            QToolTip::showText(help->globalPos(),
                QStringLiteral("<span>%1</span>").arg(Tools::shortened(m_markers.at(*marker).toolTip).toHtmlEscaped()),
                this);
        } else {
            QToolTip::hideText();
        }
        // Tool tip events are consumed here whether or not a tip shows.
        return true;
    }
    return QWidget::event(event);
}

void TileMapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // m_pressedAt marks a left press in progress; m_lastDragPoint is the point each pan step is
    // measured from.
    m_pressedAt = event->position();
    m_lastDragPoint = event->position();
    m_dragging = false;
}

void TileMapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressedAt || !(event->buttons() & Qt::LeftButton)) {
        // Without a held press: a pointing hand over a marker, an open hand elsewhere.
        setCursor(markerAt(event->position()) ? Qt::PointingHandCursor : Qt::OpenHandCursor);
        return;
    }
    // Example: a 3-pixel move stays a click and a 5-pixel move becomes a drag. The first pan step
    // then runs from the press point, so the movement before the threshold is not lost.
    if (!m_dragging && QLineF(*m_pressedAt, event->position()).length() > dragThreshold) {
        m_dragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    if (m_dragging) {
        panBy(event->position() - m_lastDragPoint);
        m_lastDragPoint = event->position();
    }
}

void TileMapView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no press recorded here is passed on.
    if (event->button() != Qt::LeftButton || !m_pressedAt) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool clicked = !m_dragging;
    m_pressedAt.reset();
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    // A drag ends without any click signal.
    if (!clicked) {
        return;
    }
    // A marker under the pointer takes precedence over a map click.
    if (const std::optional<int> marker = markerAt(event->position())) {
        Q_EMIT markerClicked(*marker);
        return;
    }
    Q_EMIT mapClicked(toCoordinate(event->position()));
}

void TileMapView::wheelEvent(QWheelEvent *event)
{
    // Example: a standard delta of 120 is one notch, +0.5 zoom; a touchpad delta of 30 is a
    // quarter notch, +0.125.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0.0) {
        zoomAround(m_zoom + notches * zoomStep, event->position());
    }
    // Accepted even when the delta is zero, so wheel events are not passed on to the parent.
    event->accept();
}

void TileMapView::keyPressEvent(QKeyEvent *event)
{
    const QPointF middle(width() / 2.0, height() / 2.0);
    switch (event->key()) {
    case Qt::Key_Left:
        // The left key moves the content right, so the view shows what lies to the west; panBy
        // moves the centre against the delta.
        panBy({ keyPanStep, 0 });
        break;
    case Qt::Key_Right:
        panBy({ -keyPanStep, 0 });
        break;
    case Qt::Key_Up:
        panBy({ 0, keyPanStep });
        break;
    case Qt::Key_Down:
        panBy({ 0, -keyPanStep });
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomAround(m_zoom + zoomStep, middle);
        break;
    case Qt::Key_Minus:
        zoomAround(m_zoom - zoomStep, middle);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TileMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeNotice();
}

void TileMapView::placeNotice()
{
    const int width = std::max(0, this->width() - 2 * noticeMargin);
    // The wrapped text's height at that width, capped at the view's height.
    const int height = std::min(m_notice->heightForWidth(width), this->height());
    m_notice->setGeometry(noticeMargin, this->height() - noticeMargin - height, width, height);
}

void TileMapView::panBy(const QPointF &delta)
{
    // Moving the content by delta moves the centre by −delta in world pixels at the current zoom.
    moveTo(WebMercator::unproject(WebMercator::project(m_center, m_zoom) - delta, m_zoom), m_zoom);
}

void TileMapView::zoomAround(double zoom, const QPointF &anchor)
{
    const double target = std::clamp(zoom, minimumZoom, maximumZoom);
    // At a zoom limit nothing happens: no repaint and no viewChanged.
    if (target == m_zoom) {
        return;
    }
    const Coordinate pinned = toCoordinate(anchor);
    const QPointF offset = anchor - QPointF(width() / 2.0, height() / 2.0);
    // The coordinate under the anchor, projected at the new zoom, minus the anchor's offset from
    // the middle. Example: with the anchor 100 px right of the middle, the new centre lies 100 px
    // left of the pinned point, so that point stays under the cursor.
    const QPointF centre = WebMercator::project(pinned, target) - offset;
    moveTo(WebMercator::unproject(centre, target), target);
}
