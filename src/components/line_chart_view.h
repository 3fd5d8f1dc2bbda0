#pragma once

#include <QChartView>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

#include <optional>

class ColorNotifire;
class QDateTimeAxis;
class QValueAxis;

// A line chart of values over time: x is milliseconds since 1970 (UTC), y the value. One blue line
// through the points in their order with the area below it filled, the dates along the bottom in
// local time and the values on the left, horizontal grid lines only. Hovering near a point shows
// its date and value.
//
// The chart lays out the axes, titles and grid; the line, the area and the dots are drawn here over
// its plot area, so that many points stay quick: the line is reduced to what the plot's pixel
// columns can show when there are more points than columns (the reduction keeps every extreme, so
// the drawing looks the same), and the dots are drawn only while they are far enough apart to be
// seen. The hovered point and its tooltip always come from the full list.
class LineChartView : public QChartView
{
    Q_OBJECT

public:
    explicit LineChartView(ColorNotifire &theme, QWidget *parent = nullptr);
    ~LineChartView() override;

    void setPoints(QList<QPointF> points);
    const QList<QPointF> &points() const { return m_points; }

    void setValueAxisTitle(const QString &title);
    QString valueAxisTitle() const;
    QString dateAxisTitle() const;

    // How many points the line is drawn with now, and whether the dots are drawn.
    qsizetype drawnPointCount() const;
    bool dotsVisible() const;

    // The point under the pointer (an index into points()), none while the pointer is near none.
    std::optional<qsizetype> touchedPoint() const { return m_touched; }
    // "Tarih : yyyy-MM-dd" (local date) over "Değer: " and the value with two decimals.
    static QString tooltipText(const QPointF &point);
    // Where a point is drawn, in the view's coordinates.
    QPointF positionOf(const QPointF &point) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;

private:
    // The plot area and the axes' ranges: where a value is drawn, in scene coordinates.
    struct Mapping
    {
        QRectF plot;
        double minX = 0;
        double maxX = 1;
        double minY = 0;
        double maxY = 1;

        QPointF toScene(const QPointF &value) const;
        QPointF toValue(const QPointF &scene) const;
    };

    Mapping mapping() const;
    void updateRanges();
    // Reduces the line anew when the plot's size or the points have changed.
    void updateLine();
    void touch(const QPointF &viewPosition);
    // Draws the area, the line and the dots onto `image`, clear until then, through `painter`.
    void drawLine(QImage &image, QPainter &painter, const Mapping &map) const;
    // Sets the area's pixels of the image directly; `toDevice` maps scene to image coordinates.
    static void drawArea(QImage &image, const QTransform &toDevice, const QPolygonF &line, const QRectF &plot);
    void drawTooltip(QPainter *painter, const Mapping &map, const QPointF &point) const;
    void applyTheme();

    ColorNotifire &m_theme;
    QChart *m_chart;
    QDateTimeAxis *m_dateAxis;
    QValueAxis *m_valueAxis;

    QList<QPointF> m_points;
    double m_minX = 0;
    double m_maxX = 0;
    // The line as drawn (in values), and the plot it was reduced for.
    QList<QPointF> m_line;
    // Whether the line was reduced: more points than the plot has pixel columns.
    bool m_lineReduced = false;
    QRectF m_linePlot;
    bool m_lineDirty = true;
    bool m_dots = false;
    // The area, line and dots as last drawn, and the scene rectangle they cover.
    QImage m_lineImage;
    QRectF m_lineImageArea;
    std::optional<qsizetype> m_touched;
};
