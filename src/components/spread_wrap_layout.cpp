/*
 * Places its items in wrapped lines, at each item's size hint narrowed to the line's width. One
 * routine, arrange, does both jobs. With apply off it only measures, for heightForWidth and
 * lineCountForWidth. With apply on it places every item, which setGeometry asks for. It returns
 * the number of lines in the width of a QSize and the height used in its height. Items that report
 * isEmpty are skipped in every pass, so hidden widgets take neither room nor a gap.
 */
#include "components/spread_wrap_layout.h"

#include <QWidget>

#include <algorithm>

SpreadWrapLayout::SpreadWrapLayout(QWidget *parent, int horizontalGap, int verticalGap)
    : QLayout(parent)
    , m_horizontalGap(horizontalGap)
    , m_verticalGap(verticalGap)
{ }

// The layout owns its items. takeAt(0) hands back nullptr once the list is empty, and that ends
// the loop.
SpreadWrapLayout::~SpreadWrapLayout()
{
    while (QLayoutItem *item = takeAt(0)) {
        delete item;
    }
}

void SpreadWrapLayout::setPacking(Packing packing)
{
    m_packing = packing;
    // Marks the layout dirty, so the next layout pass calls setGeometry again and places the items
    // with the new packing.
    invalidate();
}

void SpreadWrapLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int SpreadWrapLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *SpreadWrapLayout::itemAt(int index) const
{
    // QList::value gives nullptr for an index out of range, which is how QLayout's walk over
    // itemAt finds the end.
    return m_items.value(index);
}

QLayoutItem *SpreadWrapLayout::takeAt(int index)
{
    // An index out of range gives nullptr instead of failing, which the destructor's loop relies
    // on.
    if (index < 0 || index >= m_items.size()) {
        return nullptr;
    }
    return m_items.takeAt(index);
}

Qt::Orientations SpreadWrapLayout::expandingDirections() const
{
    // Only the width can grow: the height follows from it through heightForWidth.
    return Qt::Horizontal;
}

bool SpreadWrapLayout::hasHeightForWidth() const
{
    return true;
}

int SpreadWrapLayout::heightForWidth(int width) const
{
    // Measures without placing anything. arrange reads only the rectangle's position and width, so
    // its zero height does not matter.
    return arrange(QRect(0, 0, width, 0), false).height();
}

int SpreadWrapLayout::lineCountForWidth(int width) const
{
    // arrange gives the line count in the width of its result.
    return arrange(QRect(0, 0, width, 0), false).width();
}

QSize SpreadWrapLayout::sizeHint() const
{
    // One line of everything side by side.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    // n shown items have n - 1 gaps. For example, widths 50, 60 and 70 with a gap of 12 give 180 +
    // 24 = 204, before margins. With no items, max keeps the gap count at 0 instead of -1.
    width += std::max(0, shown - 1) * m_horizontalGap;
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize SpreadWrapLayout::minimumSize() const
{
    // The widest and tallest single minimum, not a sum: anything that does not fit beside another
    // item moves to a line of its own.
    QSize size;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void SpreadWrapLayout::setGeometry(const QRect &rect)
{
    // The base call records the rectangle that geometry() reports. Then the items are placed
    // inside it.
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize SpreadWrapLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Clamped so that a rectangle narrower than its margins gives a width of 0, never a negative
    // one.
    const int available = std::max(0, area.width());

    // Split into lines first, then spread each line.
    QList<QList<QLayoutItem *>> lines;
    int used = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        // An item wider than the whole line is narrowed to it, so it still fits on a line by
        // itself.
        const int width = std::min(item->sizeHint().width(), available);
        // The first item opens the first line. Each later item opens a new line when the gap and
        // its width would overflow. Example: width 300, gap 12, three items 100 wide: 100, then
        // 212, then 324 > 300, so the lines are [100, 100] and [100]. The used > 0 test keeps an
        // item from breaking a line that still has no width in it.
        if (lines.isEmpty() || (used > 0 && used + m_horizontalGap + width > available)) {
            lines.append(QList<QLayoutItem *>());
            used = 0;
        } else if (used > 0) {
            used += m_horizontalGap;
        }
        lines.last().append(item);
        used += width;
    }

    int y = area.top();
    for (const auto &line : lines) {
        int lineHeight = 0;
        int contentWidth = 0;
        for (QLayoutItem *item : line) {
            const int width = std::min(item->sizeHint().width(), available);
            contentWidth += width;
            // The line is as tall as its tallest item at the width that item will get; a wrapping
            // item is asked for its heightForWidth.
            lineHeight = std::max(
                lineHeight, item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height());
        }
        if (apply) {
            const int gaps = int(line.size()) - 1;
            const bool spread = m_packing == Packing::Spread;
            // Spread shares what the line leaves over between its gaps. Example: width 300 and two
            // items 100 wide give a gap of 100, so the second item starts at 200 and ends at the
            // right edge. A line of one item gets a gap of 0 and stays at the left edge. The gap
            // is kept as a double so rounding does not add up along the line.
            const double gap = !spread ? m_horizontalGap : gaps > 0 ? double(available - contentWidth) / gaps : 0.0;
            double x = area.left();
            for (QLayoutItem *item : line) {
                const int width = std::min(item->sizeHint().width(), available);
                const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
                // Spread centres each item in its line's height (integer halving); Start puts it
                // at the top.
                item->setGeometry(QRect(int(x), spread ? y + (lineHeight - height) / 2 : y, width, height));
                x += width + gap;
            }
        }
        // Every line adds the vertical gap after it; the last one is taken back below.
        y += lineHeight + m_verticalGap;
    }
    const QMargins margins = contentsMargins();
    // With no lines the height is 0, so only the margins remain.
    const int height = lines.isEmpty() ? 0 : y - m_verticalGap - area.top();
    return QSize(int(lines.size()), height + margins.top() + margins.bottom());
}
