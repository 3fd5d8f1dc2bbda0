/*
 * Draws a fixed-size ring made of a full track circle, a progress arc whose sweep follows a
 * clamped fraction, and centred text. Each setter stores its value and schedules a repaint.
 */
#include "components/percent_ring.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

PercentRing::PercentRing(QWidget *parent, qreal radius, qreal lineWidth)
    : QWidget(parent)
    , m_radius(radius)
    , m_lineWidth(lineWidth)
{
    // A fixed size policy, together with sizeHint giving the diameter, keeps layouts from
    // stretching or squeezing the ring.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PercentRing::setFraction(qreal fraction)
{
    // NaN would pass through clamp's comparisons unchanged, so it is mapped to 0 first.
    m_fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    update();
}

void PercentRing::setColors(const QColor &track, const QColor &progress, const QColor &text)
{
    m_track = track;
    m_progress = progress;
    m_text = text;
    update();
}

void PercentRing::setCenterText(const QString &text, int pixelSize)
{
    m_centerText = text;
    m_textPixelSize = pixelSize;
    // The centre text also serves as the accessible name.
    setAccessibleName(text);
    update();
}

QSize PercentRing::sizeHint() const
{
    // For example, radius 50 gives a 100 by 100 widget. A fractional diameter is rounded up so the
    // ring is not clipped.
    const int side = int(std::ceil(2 * m_radius));
    return QSize(side, side);
}

QSize PercentRing::minimumSizeHint() const
{
    return sizeHint();
}

void PercentRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The line runs along the inside of the outer radius.
    const QPointF center = QRectF(rect()).center();
    // For example, radius 50 and line width 7 put the pen's centre at r = 46.5, so its outer edge
    // reaches 50.
    const qreal r = m_radius - m_lineWidth / 2;
    const QRectF circle(center.x() - r, center.y() - r, 2 * r, 2 * r);

    QPen pen(m_track, m_lineWidth);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    painter.drawEllipse(circle);

    // At 0, only the track is drawn. Otherwise the arc starts at twelve o'clock with a negative
    // span, which runs clockwise. For example, 0.25 gives -1440 sixteenths, a quarter turn.
    if (m_fraction > 0) {
        pen.setColor(m_progress);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Angles in sixteenths of a degree, counter-clockwise from three o'clock.
        painter.drawArc(circle, 90 * 16, -int(std::lround(m_fraction * 360 * 16)));
    }

    QFont font = painter.font();
    font.setPixelSize(m_textPixelSize);
    painter.setFont(font);
    painter.setPen(m_text);
    // The text is centred in the whole widget rectangle, which is the ring's square when the
    // widget has its hinted size.
    painter.drawText(rect(), Qt::AlignCenter, m_centerText);
}
