/*
 * Paints a bar that stretches only horizontally: the whole rectangle in the track colour, then a
 * left part of width times fraction in the fill colour. Setting the fraction or the colours only
 * stores them and schedules a repaint.
 */
#include "components/linear_percent_bar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

LinearPercentBar::LinearPercentBar(QWidget *parent, int height)
    : QWidget(parent)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LinearPercentBar::setFraction(qreal fraction)
{
    m_fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    // The accessible name is "%" followed by the rounded percent, so 0.456 reads as "%46".
    setAccessibleName(QStringLiteral("%") + QString::number(std::lround(m_fraction * 100)));
    update();
}

void LinearPercentBar::setColors(const QColor &track, const QColor &fill)
{
    m_track = track;
    m_fill = fill;
    update();
}

QSize LinearPercentBar::sizeHint() const
{
    return QSize(100, height());
}

void LinearPercentBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_track);
    painter.fillRect(QRectF(0, 0, width() * m_fraction, height()), m_fill);
}
