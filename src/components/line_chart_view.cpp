#include "components/line_chart_view.h"

#include "helpers/line_decimation.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr QRgb lineBlue = 0xFF2196F3;
constexpr QRgb accentBlue = 0xFF448AFF;
constexpr qreal linePenWidth = 4.0;
constexpr qreal dotRadius = 3.0;
constexpr qreal dotOutlineWidth = 3.5;
constexpr qreal touchedDotRadius = 6.0;
constexpr int areaAlpha = 77; // 30 %
// Dots closer than this on average would merge into a band.
constexpr int minDotSpacing = 8;
// How far beside a point (in pixels, along the time axis) the pointer still touches it.
constexpr qreal touchDistance = 10.0;
constexpr qreal tooltipPointSize = 14.0;
constexpr qreal tooltipPadding = 8.0;
// About one date label per this many pixels, so the slanted labels do not overlap.
constexpr int pixelsPerDateLabel = 90;
// The date labels lean about 43 degrees up to the right.
constexpr qreal dateLabelAngle = -43.0;
constexpr qint64 halfDayMs = 43'200'000;

QColor withAlpha(QRgb rgb, int alpha)
{
    QColor color = QColor::fromRgba(rgb);
    color.setAlpha(alpha);
    return color;
}

} // namespace

QPointF LineChartView::Mapping::toScene(const QPointF &value) const
{
    return { plot.left() + (value.x() - minX) / (maxX - minX) * plot.width(),
        plot.bottom() - (value.y() - minY) / (maxY - minY) * plot.height() };
}

QPointF LineChartView::Mapping::toValue(const QPointF &scene) const
{
    return { minX + (scene.x() - plot.left()) / plot.width() * (maxX - minX),
        minY + (plot.bottom() - scene.y()) / plot.height() * (maxY - minY) };
}

LineChartView::LineChartView(ColorNotifire &theme, QWidget *parent)
    // Given its chart at once: a view made without one makes a default chart, which setChart() would
    // let go of without deleting.
    : QChartView(new QChart, parent)
    , m_theme(theme)
    , m_chart(chart())
    , m_dateAxis(new QDateTimeAxis)
    , m_valueAxis(new QValueAxis)
{
    setObjectName(QStringLiteral("lineChart"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);

    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    // The chart keeps room for its slanted date labels itself; a wider margin of its own on the right
    // would only leave an empty strip to scroll to.
    m_chart->setMargins(QMargins(8, 8, 8, 8));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setPlotAreaBackgroundVisible(false);

    m_dateAxis->setFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateAxis->setTitleText(trEn(QStringLiteral("Tarih"), QStringLiteral("Date")));
    m_dateAxis->setLabelsAngle(dateLabelAngle);
    m_dateAxis->setGridLineVisible(false);
    m_dateAxis->setLineVisible(false);
    m_valueAxis->setLineVisible(false);
    m_valueAxis->setMinorGridLineVisible(false);
    m_chart->addAxis(m_dateAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
    updateRanges();

    connect(m_chart, &QChart::plotAreaChanged, this, &LineChartView::updateLine);
    connect(&m_theme, &ColorNotifire::changed, this, &LineChartView::applyTheme);
    applyTheme();
}

LineChartView::~LineChartView() = default;

void LineChartView::setPoints(QList<QPointF> points)
{
    m_points = std::move(points);
    m_touched.reset();
    updateRanges();
    m_lineDirty = true;
    updateLine();
    m_lineImage = QImage();
    viewport()->update();
}

void LineChartView::setValueAxisTitle(const QString &title)
{
    // An axis title is read as rich text; a channel's name is shown as it is written.
    m_valueAxis->setTitleText(Tools::shortened(title).toHtmlEscaped());
}

QString LineChartView::valueAxisTitle() const
{
    return m_valueAxis->titleText();
}

QString LineChartView::dateAxisTitle() const
{
    return m_dateAxis->titleText();
}

qsizetype LineChartView::drawnPointCount() const
{
    return m_line.size();
}

bool LineChartView::dotsVisible() const
{
    return m_dots;
}

QString LineChartView::tooltipText(const QPointF &point)
{
    const qint64 seconds = static_cast<qint64>(point.x() / 1000.0);
    const QString date = QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd"));
    return trEn(QStringLiteral("Tarih"), QStringLiteral("Date")) + QStringLiteral(" : ") + date + QLatin1Char('\n')
        + trEn(QStringLiteral("Değer"), QStringLiteral("Value")) + QStringLiteral(": ")
        + QString::number(point.y(), 'f', 2);
}

QPointF LineChartView::positionOf(const QPointF &point) const
{
    return viewportTransform().map(mapping().toScene(point));
}

void LineChartView::resizeEvent(QResizeEvent *event)
{
    m_dateAxis->setTickCount(std::clamp(event->size().width() / pixelsPerDateLabel, 2, 24));
    QChartView::resizeEvent(event);
    updateLine();
}

void LineChartView::mouseMoveEvent(QMouseEvent *event)
{
    QChartView::mouseMoveEvent(event);
    touch(event->position());
}

void LineChartView::leaveEvent(QEvent *event)
{
    QChartView::leaveEvent(event);
    if (m_touched) {
        m_touched.reset();
        viewport()->update();
    }
}

LineChartView::Mapping LineChartView::mapping() const
{
    Mapping map;
    map.plot = m_chart->mapRectToScene(m_chart->plotArea());
    map.minX = double(m_dateAxis->min().toMSecsSinceEpoch());
    map.maxX = double(m_dateAxis->max().toMSecsSinceEpoch());
    map.minY = m_valueAxis->min();
    map.maxY = m_valueAxis->max();
    return map;
}

void LineChartView::updateRanges()
{
    if (m_points.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        m_minX = double(now.addDays(-7).toMSecsSinceEpoch());
        m_maxX = double(now.toMSecsSinceEpoch());
        m_dateAxis->setRange(now.addDays(-7), now);
        m_valueAxis->setRange(0, 1);
        return;
    }
    double minY = m_points.constFirst().y();
    double maxY = minY;
    m_minX = m_maxX = m_points.constFirst().x();
    for (const QPointF &point : std::as_const(m_points)) {
        m_minX = std::min(m_minX, point.x());
        m_maxX = std::max(m_maxX, point.x());
        minY = std::min(minY, point.y());
        maxY = std::max(maxY, point.y());
    }
    // A single time or a single value still gets a range to draw in.
    const qint64 from = static_cast<qint64>(m_minX) - (m_maxX > m_minX ? 0 : halfDayMs);
    const qint64 to = static_cast<qint64>(m_maxX) + (m_maxX > m_minX ? 0 : halfDayMs);
    m_dateAxis->setRange(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(to));
    if (maxY > minY) {
        m_valueAxis->setRange(minY, maxY);
    } else {
        m_valueAxis->setRange(minY - 1, maxY + 1);
    }
    m_valueAxis->applyNiceNumbers();
}

void LineChartView::updateLine()
{
    const QRectF plot = m_chart->plotArea();
    const qreal width = plot.isEmpty() ? viewport()->width() : plot.width();
    if (!m_lineDirty && plot.size() == m_linePlot.size()) {
        return;
    }
    m_lineDirty = false;
    m_linePlot = plot;
    const int columns = std::max(1, static_cast<int>(std::ceil(width * devicePixelRatioF())));
    m_lineImage = QImage();
    m_line = LineDecimation::decimate(m_points, m_minX, m_maxX, columns);
    m_lineReduced = m_line.size() < m_points.size() || m_points.size() > columns;
    m_dots = !m_points.isEmpty() && m_points.size() * minDotSpacing <= columns;
}

void LineChartView::touch(const QPointF &viewPosition)
{
    std::optional<qsizetype> touched;
    const Mapping map = mapping();
    const QPointF scenePosition = viewportTransform().inverted().map(viewPosition);
    if (!m_points.isEmpty() && map.plot.contains(scenePosition)) {
        const QPointF value = map.toValue(scenePosition);
        // The point nearest in time; of points at the same time, the one nearest in value.
        qsizetype nearest = 0;
        for (qsizetype index = 1; index < m_points.size(); ++index) {
            const QPointF &point = m_points.at(index);
            const QPointF &best = m_points.at(nearest);
            const double distance = std::abs(point.x() - value.x());
            const double bestDistance = std::abs(best.x() - value.x());
            if (distance < bestDistance
                || (distance == bestDistance && std::abs(point.y() - value.y()) < std::abs(best.y() - value.y()))) {
                nearest = index;
            }
        }
        if (std::abs(map.toScene(m_points.at(nearest)).x() - scenePosition.x()) <= touchDistance) {
            touched = nearest;
        }
    }
    if (touched != m_touched) {
        m_touched = touched;
        viewport()->update();
    }
}

void LineChartView::drawForeground(QPainter *painter, const QRectF &rect)
{
    QChartView::drawForeground(painter, rect);
    const Mapping map = mapping();
    if (m_line.isEmpty() || map.plot.isEmpty()) {
        return;
    }
    // The line is drawn once into an image of its own and shown from there: a hover only repaints
    // the tooltip, and the rasteriser is much quicker on a plain image than through the view.
    const QRectF area = map.plot.adjusted(-linePenWidth, -linePenWidth, linePenWidth, linePenWidth);
    const qreal ratio = devicePixelRatioF();
    if (m_lineImage.isNull() || m_lineImageArea != area || m_lineImage.devicePixelRatio() != ratio) {
        m_lineImage = QImage((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_lineImage.setDevicePixelRatio(ratio);
        m_lineImage.fill(Qt::transparent);
        m_lineImageArea = area;
        QPainter imagePainter(&m_lineImage);
        imagePainter.translate(-area.topLeft());
        drawLine(m_lineImage, imagePainter, map);
    }
    painter->drawImage(area.topLeft(), m_lineImage);

    if (m_touched) {
        drawTooltip(painter, map, m_points.at(*m_touched));
    }
}

void LineChartView::drawLine(QImage &image, QPainter &painter, const Mapping &map) const
{
    QPolygonF line;
    line.reserve(m_line.size());
    for (const QPointF &point : std::as_const(m_line)) {
        line.append(map.toScene(point));
    }
    drawArea(image, painter.deviceTransform(), line, map.plot);

    // Stroked segment by segment: as one path, a wide line that turns back on itself costs the
    // rasteriser far more than its segments do one by one. Round caps join the segments of a line
    // of separate points; a reduced line is so dense that square caps close its joints as well, at
    // a fraction of the cost.
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen linePen(QColor::fromRgba(lineBlue), linePenWidth);
    linePen.setCapStyle(m_lineReduced ? Qt::SquareCap : Qt::RoundCap);
    painter.setPen(linePen);
    painter.setBrush(Qt::NoBrush);
    QList<QLineF> segments;
    segments.reserve(line.size());
    for (qsizetype index = 1; index < line.size(); ++index) {
        segments.append(QLineF(line.at(index - 1), line.at(index)));
    }
    if (line.size() == 1) {
        segments.append(QLineF(line.constFirst(), line.constFirst()));
    }
    painter.drawLines(segments);

    if (m_dots) {
        painter.setPen(QPen(QColor::fromRgba(lineBlue), dotOutlineWidth));
        painter.setBrush(m_theme.textcolore());
        for (const QPointF &point : std::as_const(m_points)) {
            painter.drawEllipse(map.toScene(point), dotRadius, dotRadius);
        }
    }
}

void LineChartView::drawArea(QImage &image, const QTransform &toDevice, const QPolygonF &line, const QRectF &plot)
{
    if (line.size() < 2) {
        return;
    }
    // The area is filled one pixel column at a time, from the highest point of the line in that
    // column down to the plot's bottom: as one polygon, a line that rises and falls in every column
    // (a daily cycle over years) would cost the rasteriser hundreds of milliseconds.
    const QPolygonF deviceLine = toDevice.map(line);
    const QRectF devicePlot = toDevice.mapRect(plot);
    const int firstColumn = static_cast<int>(std::floor(devicePlot.left()));
    const int columns = static_cast<int>(std::ceil(devicePlot.right())) - firstColumn;
    if (columns <= 0) {
        return;
    }
    std::vector<double> tops(static_cast<size_t>(columns), std::numeric_limits<double>::infinity());
    for (qsizetype index = 1; index < deviceLine.size(); ++index) {
        QPointF from = deviceLine.at(index - 1);
        QPointF to = deviceLine.at(index);
        if (from.x() > to.x()) {
            std::swap(from, to);
        }
        // The columns whose centre the segment passes over.
        const int begin = std::max(0, static_cast<int>(std::ceil(from.x() - 0.5)) - firstColumn);
        const int last = std::min(columns - 1, static_cast<int>(std::floor(to.x() - 0.5)) - firstColumn);
        const double slope = to.x() > from.x() ? (to.y() - from.y()) / (to.x() - from.x()) : 0.0;
        for (int column = begin; column <= last; ++column) {
            const double y = from.y() + slope * (firstColumn + column + 0.5 - from.x());
            tops[size_t(column)] = std::min(tops[size_t(column)], y);
        }
        // The line passes through its points, wherever they lie in their columns.
        for (const QPointF &end : { from, to }) {
            const int own = std::clamp(static_cast<int>(std::floor(end.x())) - firstColumn, 0, columns - 1);
            tops[size_t(own)] = std::min(tops[size_t(own)], end.y());
        }
    }

    // The fill runs from blue at the line's left end to accent blue at its right end, so across the
    // plot it changes only from column to column, and it goes onto the line's own image while that
    // is still clear. Each column's pixels are set to its colour directly: through the rasteriser,
    // a thousand narrow fills cost a tenth of a second or more, whatever their brush.
    const QColor from = withAlpha(lineBlue, areaAlpha);
    const QColor to = withAlpha(accentBlue, areaAlpha);
    const double left = deviceLine.boundingRect().left();
    const double width = deviceLine.boundingRect().width();
    const auto mix = [](int a, int b, double share) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    const int bottom = std::min(static_cast<int>(std::round(devicePlot.bottom())), image.height());
    for (int column = 0; column < columns; ++column) {
        const int x = firstColumn + column;
        const double top = std::max(tops[size_t(column)], devicePlot.top());
        if (x < 0 || x >= image.width() || !std::isfinite(top) || top >= bottom) {
            continue;
        }
        const double share = width > 0 ? std::clamp((x + 0.5 - left) / width, 0.0, 1.0) : 0.0;
        const QRgb pixel = qPremultiply(qRgba(mix(from.red(), to.red(), share),
            mix(from.green(), to.green(), share), mix(from.blue(), to.blue(), share), areaAlpha));
        for (int y = std::max(0, static_cast<int>(std::round(top))); y < bottom; ++y) {
            reinterpret_cast<QRgb *>(image.scanLine(y))[x] = pixel;
        }
    }
}

void LineChartView::drawTooltip(QPainter *painter, const Mapping &map, const QPointF &point) const
{
    const QPointF at = map.toScene(point);
    // The indicator runs from the value 0 (or the plot's edge) up to the point.
    const qreal zero = map.toScene(QPointF(point.x(), 0)).y();
    const QColor blue = QColor::fromRgba(lineBlue);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(blue, 2.0));
    painter->drawLine(QPointF(at.x(), std::clamp(zero, map.plot.top(), map.plot.bottom())), at);
    painter->setPen(QPen(blue, dotOutlineWidth));
    painter->setBrush(m_theme.textcolore());
    painter->drawEllipse(at, touchedDotRadius, touchedDotRadius);

    QFont font = painter->font();
    font.setPointSizeF(tooltipPointSize);
    font.setBold(true);
    painter->setFont(font);
    const QString text = tooltipText(point);
    const QRectF textRect = QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignCenter, text);
    QRectF box = textRect.adjusted(-tooltipPadding, -tooltipPadding, tooltipPadding, tooltipPadding);
    box.moveCenter(QPointF(at.x(), at.y() - box.height() / 2 - 2 * touchedDotRadius));
    if (box.top() < map.plot.top()) {
        box.moveTop(at.y() + 2 * touchedDotRadius);
    }
    const QRectF scene = sceneRect();
    box.moveLeft(std::clamp(box.left(), scene.left(), std::max(scene.left(), scene.right() - box.width())));
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::black);
    painter->drawRoundedRect(box, 4, 4);
    painter->setPen(blue);
    painter->drawText(box, Qt::AlignCenter, text);
    painter->restore();
}

void LineChartView::applyTheme()
{
    const QColor text = m_theme.textcolore();
    m_chart->setBackgroundBrush(m_theme.bgcolore());
    QColor grid = m_theme.textcolore2();
    grid.setAlpha(60);
    for (QAbstractAxis *axis : std::initializer_list<QAbstractAxis *> { m_dateAxis, m_valueAxis }) {
        axis->setLabelsBrush(text);
        axis->setTitleBrush(text);
        axis->setGridLineColor(grid);
    }
    setBackgroundBrush(m_theme.bgcolore());
    m_lineImage = QImage();
    viewport()->update();
}
