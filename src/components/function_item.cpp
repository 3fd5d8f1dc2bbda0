/*
 * Paints a rounded card whose left-to-right gradient blends from the rest colours to the hover
 * colours by the current value of a 0..1 animation. Entering and leaving the card restart that
 * animation from wherever it stands, and each step of it repaints the card. The two labels let the
 * mouse through, so a click anywhere reaches the button and runs the given action.
 */
#include "components/function_item.h"

#include "components/plain_label.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
constexpr QRgb restStart = 0xFF3A3FEE;
constexpr QRgb restEnd = 0xFF0340A1;
constexpr QRgb hoverStart = 0xFF0340A1;
constexpr QRgb hoverEnd = 0xFF4E53E4;
constexpr int cornerRadius = 8;

// Linear blend of each channel, with the result always opaque. Example: at 0.5, a red of 0x3A to
// 0x03 gives (58 + 3) / 2 = 30.5 of 255.
QColor blend(QRgb from, QRgb to, qreal progress)
{
    const QColor a = QColor::fromRgba(from);
    const QColor b = QColor::fromRgba(to);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * progress,
        a.greenF() + (b.greenF() - a.greenF()) * progress, a.blueF() + (b.blueF() - a.blueF()) * progress);
}

QLabel *whiteLabel(const QString &objectName, const QString &text, int pixelSize, bool bold)
{
    QLabel *label = plainLabel(text, pixelSize, bold);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // Clicks and hover fall through to the card itself and not to the text.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}
} // namespace

FunctionItem::FunctionItem(
    const QString &title, const QString &description, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_description(description)
    , m_hover(new QVariantAnimation(this))
{
    setText(title);
    setAccessibleName(title);
    setAccessibleDescription(description);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(whiteLabel(QStringLiteral("functionTitle"), title, 18, true));
    layout->addWidget(whiteLabel(QStringLiteral("functionDescription"), description, 16, false));

    // Starting values only; animateHover replaces the start, end and duration each time it runs.
    m_hover->setDuration(200);
    m_hover->setStartValue(0.0);
    m_hover->setEndValue(1.0);
    connect(m_hover, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // With no action, a click does nothing beyond the button's own signals.
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
}

void FunctionItem::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    const QVariant hover = m_hover->currentValue();
    // The animation has no value until it is first started, which counts as at rest.
    const qreal progress = hover.isValid() ? hover.toReal() : 0.0;
    QLinearGradient gradient(rect().topLeft(), rect().topRight());
    gradient.setColorAt(0, blend(restStart, hoverStart, progress));
    gradient.setColorAt(1, blend(restEnd, hoverEnd, progress));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        // Inset by 1 so the 2 px focus outline falls fully inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), cornerRadius, cornerRadius);
    }
}

void FunctionItem::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    animateHover(true);
}

void FunctionItem::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    animateHover(false);
}

void FunctionItem::animateHover(bool hovered)
{
    const QVariant current = m_hover->currentValue();
    const qreal from = current.isValid() ? current.toReal() : 0.0;
    m_hover->stop();
    m_hover->setStartValue(from);
    m_hover->setEndValue(hovered ? 1.0 : 0.0);
    // The time is proportional to the distance left. Example: leaving at 0.6 takes 120 ms back to
    // rest, and entering at 0.6 takes 80 ms to reach 1.
    m_hover->setDuration(qRound(200 * (hovered ? 1.0 - from : from)));
    m_hover->start();
}
