#pragma once

#include <QColor>
#include <QWidget>

// A flat horizontal bar filled from the left to a fraction, in one colour on a track of another.
class LinearPercentBar : public QWidget
{
    Q_OBJECT

public:
    explicit LinearPercentBar(QWidget *parent = nullptr, int height = 8);

    qreal fraction() const { return m_fraction; }
    // Kept within 0..1; not a number counts as 0.
    void setFraction(qreal fraction);
    void setColors(const QColor &track, const QColor &fill);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_fraction = 0;
    QColor m_track;
    QColor m_fill;
};
