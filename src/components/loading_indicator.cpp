/*
 * Draws a three-quarter arc that turns once every 1.2 seconds while the widget is shown. The
 * animation counts from 0 to 360 without end, each new value repaints, and paintEvent starts the
 * arc at that angle. Showing starts the animation and hiding stops it, so a hidden indicator stops
 * repainting.
 */
#include "components/loading_indicator.h"

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int indicatorSize = 36;
constexpr int strokeWidth = 4;
// The toolkit's default accent blue.
constexpr QRgb indicatorColor = 0xFF2196F3;
} // namespace

LoadingIndicator::LoadingIndicator(QWidget *parent)
    : QWidget(parent)
    , m_rotation(new QVariantAnimation(this))
    , m_color(QColor::fromRgba(indicatorColor))
{
    setObjectName(QStringLiteral("loadingIndicator"));
    setFixedSize(indicatorSize, indicatorSize);
    m_rotation->setStartValue(0);
    m_rotation->setEndValue(360);
    m_rotation->setDuration(1200);
    m_rotation->setLoopCount(-1);
    connect(m_rotation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize LoadingIndicator::sizeHint() const
{
    return { indicatorSize, indicatorSize };
}

void LoadingIndicator::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, strokeWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // Inset by the pen width so the 4-pixel stroke, centred on the arc's path, stays inside the
    // 36-pixel square.
    const QRectF arcRect = QRectF(rect()).adjusted(strokeWidth, strokeWidth, -strokeWidth, -strokeWidth);
    // drawArc takes sixteenths of a degree and turns positive angles counter-clockwise, so the
    // negated value turns the arc clockwise; 90 gives -1440.
    const int start = -m_rotation->currentValue().toInt() * 16;
    painter.drawArc(arcRect, start, 270 * 16);
}

void LoadingIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_rotation->start();
}

void LoadingIndicator::hideEvent(QHideEvent *event)
{
    m_rotation->stop();
    QWidget::hideEvent(event);
}
