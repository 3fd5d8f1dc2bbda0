#pragma once

#include <QChartView>
#include <QList>
#include <QPointF>

#include <optional>

class ColorNotifire;
class QAreaSeries;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

// A line chart of values over time: x is milliseconds since 1970 (UTC), y the value. One blue line
// through the points in their order with the area below it filled, the dates along the bottom in
// local time and the values on the left, horizontal grid lines only. Hovering near a point shows
// its date and value.
//
// It stays quick with a great many points: the line is reduced to what the plot's pixel columns
// can show when there are more points than columns (the reduction keeps every extreme, so the
// drawing looks the same), and the dots are drawn only while they are far enough apart to be seen.
// The hovered point and its tooltip always come from the full list.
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
    void updateRanges();
    void redrawLine();
    void touch(const QPointF &viewPosition);
    int plotColumns() const;
    void applyTheme();

    ColorNotifire &m_theme;
    QChart *m_chart;
    QLineSeries *m_line;
    // The area's own copy of the line: an area series draws its outline on every side.
    QLineSeries *m_areaTop;
    QAreaSeries *m_area;
    QScatterSeries *m_dots;
    QDateTimeAxis *m_dateAxis;
    QValueAxis *m_valueAxis;

    QList<QPointF> m_points;
    double m_minX = 0;
    double m_maxX = 0;
    // The plot width the line was last reduced for; -1 before the first drawing.
    int m_drawnColumns = -1;
    std::optional<qsizetype> m_touched;
};
