/*
 * Keeps the whole text once, as Tools::shortened returns it, and shows a copy cut with an ellipsis
 * to fit the width left after the padding on both sides. The cut is redone on every resize. The
 * size hint asks for the whole text's width, but the minimum width is zero, so a layout can
 * squeeze the button to any width.
 */
#include "components/elided_text_button.h"

#include "helpers/tools.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

constexpr int horizontalPadding = 12;
constexpr int buttonHeight = 40;

} // namespace

ElidedTextButton::ElidedTextButton(const QString &text, QWidget *parent)
    : QPushButton(parent)
    , m_fullText(Tools::shortened(text))
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_fullText);
    // Ignored lets the layout give the button any width, whatever its size hints say; the height
    // stays fixed.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    elide();
}

QSize ElidedTextButton::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(m_fullText) + 2 * horizontalPadding,
        std::max(buttonHeight, QPushButton::sizeHint().height()) };
}

QSize ElidedTextButton::minimumSizeHint() const
{
    return { 0, sizeHint().height() };
}

void ElidedTextButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    elide();
}

void ElidedTextButton::elide()
{
    // Before the button has a width, nothing is cut. Example: a width of 100 leaves 100 - 2 x 12 =
    // 76 px for the text, and a width below 24 is clamped to 0.
    const int available = width() > 0 ? width() - 2 * horizontalPadding : QWIDGETSIZE_MAX;
    QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, std::max(0, available));
    // A lone "&" would mark the next letter as a shortcut and vanish from the text.
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    setText(shown);
}
