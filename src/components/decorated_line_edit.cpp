#include "components/decorated_line_edit.h"

#include <QPainter>
#include <QStyle>

namespace {
// The icon's place at the field's end: its width and its distance from the border.
constexpr int iconPlaceWidth = 22;
constexpr int iconPlaceMargin = 4;
} // namespace

DecoratedLineEdit::DecoratedLineEdit(const QIcon &icon, QWidget *parent)
    : QLineEdit(parent)
{
    setIcon(icon);
}

void DecoratedLineEdit::setIcon(const QIcon &icon)
{
    m_icon = icon;
    setTextMargins(0, 0, m_icon.isNull() ? 0 : iconPlaceWidth, 0);
    update();
}

void DecoratedLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (m_icon.isNull()) {
        return;
    }
    const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const QRect place(width() - iconPlaceMargin - iconPlaceWidth, 0, iconPlaceWidth, height());
    QPainter painter(this);
    m_icon.paint(&painter, QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, QSize(extent, extent), place),
        Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
