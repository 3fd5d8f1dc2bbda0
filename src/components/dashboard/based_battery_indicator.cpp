#include "components/dashboard/based_battery_indicator.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The usual "ease" curve: a cubic Bézier through (0.25, 0.1) and (0.25, 1.0).
QEasingCurve easeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

BasedBatteryIndicator::BasedBatteryIndicator(QWidget *parent)
    : QWidget(parent)
    , m_color(Qt::black)
    // A child of the gauge, as a widget's animations are: what waits for a window's animations to
    // end finds it there.
    , m_animation(this)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation.setDuration(1000);
    m_animation.setEasingCurve(easeCurve());
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownValue = value.toReal();
        update();
    });
}

void BasedBatteryIndicator::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void BasedBatteryIndicator::setStatus(const BasedBatteryStatus &status)
{
    const qreal target = status.value();
    m_status = status;
    setAccessibleName(QStringLiteral("%") + QString::number(status.value()));
    if (!m_hasStatus) {
        m_hasStatus = true;
        m_shownValue = target;
        update();
        return;
    }
    if (m_animation.state() == QAbstractAnimation::Running) {
        m_animation.stop();
    }
    if (qFuzzyCompare(m_shownValue + 1, target + 1)) {
        m_shownValue = target;
        update();
        return;
    }
    // Starts from wherever the bar is now, so a change during a slide does not jump.
    m_animation.setStartValue(m_shownValue);
    m_animation.setEndValue(target);
    m_animation.start();
}

qreal BasedBatteryIndicator::barWidth() const
{
    const qreal h = m_trackHeight;
    return (h * m_trackAspectRatio - 2 * h / 12) * m_shownValue / 100.0;
}

QSize BasedBatteryIndicator::sizeHint() const
{
    const qreal h = m_trackHeight;
    return QSize(int(std::ceil(h * m_trackAspectRatio + h / 20 + h / 6)), int(std::ceil(h)));
}

QSize BasedBatteryIndicator::minimumSizeHint() const
{
    return sizeHint();
}

void BasedBatteryIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const qreal h = m_trackHeight;
    const qreal bodyWidth = h * m_trackAspectRatio;
    const QSizeF whole(bodyWidth + h / 20 + h / 6, h);
    // The group is only as wide as its content; centre it in whatever room the layout gave.
    painter.translate((width() - whole.width()) / 2, (height() - whole.height()) / 2);

    // Body outline: the pen is drawn inside the 1-wide border.
    const QRectF body(0, 0, bodyWidth, h);
    painter.setPen(QPen(m_color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), h / 4, h / 4);

    // The bar, clipped to the inner rounded rectangle.
    const qreal margin = h / 12;
    const QRectF inner = body.adjusted(margin, margin, -margin, -margin);
    const qreal innerRadius = (h - 2 * margin) / 5;
    const qreal bar = barWidth();
    if (bar > 0) {
        QPainterPath clip;
        clip.addRoundedRect(inner, innerRadius, innerRadius);
        painter.save();
        painter.setClipPath(clip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_status.getBatteryColor());
        painter.drawRect(QRectF(inner.left(), inner.top(), bar, inner.height()));
        painter.restore();
    }

    // The tip: its two right corners rounded.
    const QRectF tip(bodyWidth + h / 20, (h - h / 3) / 2, h / 6, h / 3);
    const qreal r = h / 18;
    QPainterPath tipPath;
    tipPath.moveTo(tip.topLeft());
    tipPath.lineTo(tip.right() - r, tip.top());
    tipPath.quadTo(tip.topRight(), QPointF(tip.right(), tip.top() + r));
    tipPath.lineTo(tip.right(), tip.bottom() - r);
    tipPath.quadTo(tip.bottomRight(), QPointF(tip.right() - r, tip.bottom()));
    tipPath.lineTo(tip.bottomLeft());
    tipPath.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawPath(tipPath);
}
