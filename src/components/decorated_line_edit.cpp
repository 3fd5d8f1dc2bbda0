/*
 * Paints a decorative icon at the end of a line edit itself, not as an action. The icon is rebuilt
 * from a stored drawing function and a theme-colour member pointer whenever the theme changes.
 * setIcon reserves the icon's width as a right text margin. drawIcon renders the icon at the
 * style's small-icon size, and paintEvent paints it after the line edit's own painting.
 */
#include "components/decorated_line_edit.h"

#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QPainter>
#include <QStyle>

namespace {
// The icon's place at the field's end: its width and its distance from the border.
constexpr int iconPlaceWidth = 22;
constexpr int iconPlaceMargin = 4;
} // namespace

DecoratedLineEdit::DecoratedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Without an AppContext there is no theme to follow, and the icon is drawn only by setIcon.
    if (AppContext *context = AppContext::instance()) {
        connect(&context->colorNotifire(), &ColorNotifire::changed, this, &DecoratedLineEdit::drawIcon);
    }
}

void DecoratedLineEdit::setIcon(IconDrawing drawing, ThemeColor color)
{
    m_drawing = std::move(drawing);
    m_color = color;
    // Cleared first, so an empty drawing leaves no earlier icon behind.
    m_icon = QIcon();
    setTextMargins(0, 0, m_drawing ? iconPlaceWidth : 0, 0);
    drawIcon();
    update();
}

void DecoratedLineEdit::drawIcon()
{
    if (!m_drawing || !m_color) {
        return;
    }
    AppContext *context = AppContext::instance();
    // Without an AppContext, the colour comes from a default ColorNotifire.
    const QColor color = context ? (context->colorNotifire().*m_color)() : (ColorNotifire().*m_color)();
    m_icon = QIcon(m_drawing(color, style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this)));
    update();
}

void DecoratedLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (m_icon.isNull()) {
        return;
    }
    const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // For a field 200 wide, the place starts at x = 200 − 4 − 22 = 174 and spans 22 across the
    // full height. The icon is centred in it.
    const QRect place(width() - iconPlaceMargin - iconPlaceWidth, 0, iconPlaceWidth, height());
    QPainter painter(this);
    m_icon.paint(&painter, QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, QSize(extent, extent), place),
        Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
