#include "components/line_chart_view.h"

#include "helpers/line_decimation.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include <QAreaSeries>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb lineBlue = 0xFF2196F3;
constexpr QRgb accentBlue = 0xFF448AFF;
constexpr qreal linePenWidth = 4.0;
constexpr qreal dotDiameter = 6.0;
constexpr qreal dotOutlineWidth = 3.5;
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

LineChartView::LineChartView(ColorNotifire &theme, QWidget *parent)
    : QChartView(parent)
    , m_theme(theme)
    , m_chart(new QChart)
    , m_line(new QLineSeries)
    , m_areaTop(new QLineSeries)
    , m_area(new QAreaSeries(m_areaTop))
    , m_dots(new QScatterSeries)
    , m_dateAxis(new QDateTimeAxis)
    , m_valueAxis(new QValueAxis)
{
    setObjectName(QStringLiteral("lineChart"));
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);

    m_chart->legend()->hide();
    m_chart->setBackgroundRoundness(0);
    // The right margin leaves room for the last slanted date label.
    m_chart->setMargins(QMargins(8, 8, 48, 8));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    m_chart->setPlotAreaBackgroundVisible(false);

    QPen linePen(QColor::fromRgba(lineBlue), linePenWidth);
    linePen.setCapStyle(Qt::RoundCap);
    linePen.setJoinStyle(Qt::RoundJoin);
    m_line->setPen(linePen);

    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, withAlpha(lineBlue, areaAlpha));
    gradient.setColorAt(1, withAlpha(accentBlue, areaAlpha));
    m_area->setBrush(gradient);
    m_area->setPen(Qt::NoPen);

    m_dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    m_dots->setMarkerSize(dotDiameter);
    m_dots->setVisible(false);

    m_dateAxis->setFormat(QStringLiteral("yyyy-MM-dd"));
    m_dateAxis->setTitleText(trEn(QStringLiteral("Tarih"), QStringLiteral("Date")));
    m_dateAxis->setLabelsAngle(dateLabelAngle);
    m_dateAxis->setGridLineVisible(false);
    m_dateAxis->setLineVisible(false);
    m_valueAxis->setLineVisible(false);
    m_valueAxis->setMinorGridLineVisible(false);

    m_chart->addAxis(m_dateAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
    for (QAbstractSeries *series : std::initializer_list<QAbstractSeries *> { m_area, m_line, m_dots }) {
        m_chart->addSeries(series);
        series->attachAxis(m_dateAxis);
        series->attachAxis(m_valueAxis);
    }
    setChart(m_chart);
    updateRanges();

    connect(m_chart, &QChart::plotAreaChanged, this, &LineChartView::redrawLine);
    connect(&m_theme, &ColorNotifire::changed, this, &LineChartView::applyTheme);
    applyTheme();
}

LineChartView::~LineChartView() = default;

void LineChartView::setPoints(QList<QPointF> points)
{
    m_points = std::move(points);
    m_touched.reset();
    updateRanges();
    m_drawnColumns = -1;
    redrawLine();
    viewport()->update();
}

void LineChartView::setValueAxisTitle(const QString &title)
{
    m_valueAxis->setTitleText(title);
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
    return m_line->count();
}

bool LineChartView::dotsVisible() const
{
    return m_dots->isVisible();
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
    return viewportTransform().map(m_chart->mapToScene(m_chart->mapToPosition(point, m_line)));
}

void LineChartView::resizeEvent(QResizeEvent *event)
{
    m_dateAxis->setTickCount(std::clamp(event->size().width() / pixelsPerDateLabel, 2, 24));
    QChartView::resizeEvent(event);
    redrawLine();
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

void LineChartView::updateRanges()
{
    if (m_points.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTime();
        m_minX = now.addDays(-7).toMSecsSinceEpoch();
        m_maxX = now.toMSecsSinceEpoch();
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

void LineChartView::redrawLine()
{
    const int columns = plotColumns();
    if (columns == m_drawnColumns) {
        return;
    }
    m_drawnColumns = columns;
    const QList<QPointF> line = LineDecimation::decimate(m_points, m_minX, m_maxX, columns);
    m_line->replace(line);
    m_areaTop->replace(line);
    const bool dots = !m_points.isEmpty() && m_points.size() * minDotSpacing <= columns;
    m_dots->replace(dots ? m_points : QList<QPointF>());
    m_dots->setVisible(dots);
}

int LineChartView::plotColumns() const
{
    const qreal width = m_chart->plotArea().isEmpty() ? viewport()->width() : m_chart->plotArea().width();
    return std::max(1, static_cast<int>(std::ceil(width * devicePixelRatioF())));
}

void LineChartView::touch(const QPointF &viewPosition)
{
    std::optional<qsizetype> touched;
    const QPointF chartPosition = m_chart->mapFromScene(viewportTransform().inverted().map(viewPosition));
    if (!m_points.isEmpty() && m_chart->plotArea().contains(chartPosition)) {
        const QPointF value = m_chart->mapToValue(chartPosition, m_line);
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
        if (std::abs(positionOf(m_points.at(nearest)).x() - viewPosition.x()) <= touchDistance) {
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
    if (!m_touched) {
        return;
    }
    const QPointF point = m_points.at(*m_touched);
    const QRectF plot = m_chart->mapRectToScene(m_chart->plotArea());
    const QPointF at = m_chart->mapToScene(m_chart->mapToPosition(point, m_line));
    // The indicator runs from the value 0 (or the plot's edge) up to the point.
    const qreal zero = m_chart->mapToScene(m_chart->mapToPosition(QPointF(point.x(), 0), m_line)).y();
    const QColor blue = QColor::fromRgba(lineBlue);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(blue, 2.0));
    painter->drawLine(QPointF(at.x(), std::clamp(zero, plot.top(), plot.bottom())), at);
    painter->setPen(QPen(blue, dotOutlineWidth));
    painter->setBrush(m_theme.textcolore());
    painter->drawEllipse(at, dotDiameter, dotDiameter);

    QFont font = painter->font();
    font.setPointSizeF(tooltipPointSize);
    font.setBold(true);
    painter->setFont(font);
    const QString text = tooltipText(point);
    const QRectF textRect = QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignCenter, text);
    QRectF box = textRect.adjusted(-tooltipPadding, -tooltipPadding, tooltipPadding, tooltipPadding);
    box.moveCenter(QPointF(at.x(), at.y() - box.height() / 2 - 2 * dotDiameter));
    if (box.top() < plot.top()) {
        box.moveTop(at.y() + 2 * dotDiameter);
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
    m_dots->setPen(QPen(QColor::fromRgba(lineBlue), dotOutlineWidth));
    m_dots->setBrush(text);
    QColor grid = m_theme.textcolore2();
    grid.setAlpha(60);
    for (QAbstractAxis *axis : std::initializer_list<QAbstractAxis *> { m_dateAxis, m_valueAxis }) {
        axis->setLabelsBrush(text);
        axis->setTitleBrush(text);
        axis->setGridLineColor(grid);
    }
    setBackgroundBrush(m_theme.bgcolore());
}
