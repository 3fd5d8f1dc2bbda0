/*
 * Paints one menu line as a button: an optional rounded fill, a focus outline in the ink colour,
 * the icon, the elided text and, on group headers, a chevron at the right. The size hints and the
 * painting share the same layout constants, so both agree on where each part sits.
 */
#include "components/drawer_tile.h"

#include "components/app_icons.h"

#include <QPainter>

namespace {
constexpr int tileHeight = 44;
constexpr int tileIconSize = 22;
constexpr int sidePadding = 14;
constexpr int iconGap = 14;
constexpr int textPixelSize = 13;
} // namespace

DrawerTile::DrawerTile(const QString &text, IconPainter icon, int indent, QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_indent(indent)
{
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont bold = font();
    bold.setPixelSize(textPixelSize);
    bold.setBold(true);
    setFont(bold);
}

void DrawerTile::setColors(const std::optional<QColor> &fill, const QColor &ink)
{
    m_fill = fill;
    m_ink = ink;
    update();
}

void DrawerTile::setGroupOpen(bool open)
{
    m_groupOpen = open;
    update();
}

// Example: indent 16 and a text 100 px wide on a header give 16 + 28 + 22 + 14 + 100 + 36 = 216 px
// wide, always 44 px high.
QSize DrawerTile::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    const int chevron = m_groupOpen.has_value() ? tileIconSize + iconGap : 0;
    return { m_indent + 2 * sidePadding + tileIconSize + iconGap + textWidth + chevron, tileHeight };
}

QSize DrawerTile::minimumSizeHint() const
{
    // Leaves room only for the padding and the icon; the text is elided to fit, down to nothing.
    return { m_indent + 2 * sidePadding + tileIconSize, tileHeight };
}

void DrawerTile::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(4, 2, -4, -2);
    if (m_fill) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_fill);
        painter.drawRoundedRect(area, 8, 8);
    }
    if (hasFocus()) {
        painter.setPen(QPen(m_ink, 1));
        painter.setBrush(Qt::NoBrush);
        // Inset by half a pixel so the one-pixel pen falls on whole pixels inside the fill.
        painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

    int left = m_indent + sidePadding;
    const int iconTop = (height() - tileIconSize) / 2;
    painter.drawPixmap(left, iconTop, m_icon(m_ink, tileIconSize));
    left += tileIconSize + iconGap;

    int right = width() - sidePadding;
    // Tests whether the optional holds a value, so closed headers get a chevron too; plain entries
    // never do.
    if (m_groupOpen) {
        right -= tileIconSize;
        painter.drawPixmap(right, iconTop, AppIcons::chevron(m_ink, tileIconSize, *m_groupOpen));
        right -= iconGap;
    }
    painter.setPen(m_ink);
    painter.setFont(font());
    // qMax keeps the width from going negative when the tile is narrower than its icon and
    // chevron.
    const QRect textArea(left, 0, qMax(0, right - left), height());
    painter.drawText(
        textArea, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
}
