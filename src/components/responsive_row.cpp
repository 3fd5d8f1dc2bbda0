/*
 * Places items side by side in a row of a given number of segments. Each item spans a count of
 * segments that may differ per screen tier, and items wrap to a new line when a span no longer
 * fits. The tier comes from a width source set with setWidthSource, the window's width, or the
 * layout's own width, and spanFor falls back from a tier to smaller ones. arrange both measures
 * and places. Before placing, setGeometry hides the widgets whose span at the tier is 0 and shows
 * the ones it hid itself. Heights, the size hint and the minimum size are cached per tier and
 * cleared by invalidate.
 */
#include "components/responsive_row.h"

#include "components/window_width_watcher.h"

#include <QWidget>

ScreenTier screenTierForWidth(int windowWidth)
{
    // A width on a boundary belongs to the tier above it: 575 is Xs, 576 is Sm and 1200 is Xl.
    if (windowWidth < 576) {
        return ScreenTier::Xs;
    }
    if (windowWidth < 768) {
        return ScreenTier::Sm;
    }
    if (windowWidth < 992) {
        return ScreenTier::Md;
    }
    if (windowWidth < 1200) {
        return ScreenTier::Lg;
    }
    return ScreenTier::Xl;
}

int ResponsiveSpans::spanFor(ScreenTier tier) const
{
    // Walk down from the tier asked for to the first one that has a span.
    const std::optional<int> *const larger[] = { &xl, &lg, &md, &sm };
    // The table runs from largest to smallest. The scan starts at the asked tier's entry, at index
    // 4 minus its value, and moves toward sm. When none of those entries is set, xs answers.
    for (int index = 4 - static_cast<int>(tier); index < 4; ++index) {
        if (larger[index]->has_value()) {
            return **larger[index];
        }
    }
    return xs;
}

ResponsiveRow::ResponsiveRow(int segments)
    : m_segments(qMax(1, segments))
{
    init();
}

ResponsiveRow::ResponsiveRow(QWidget *parent, int segments)
    : QLayout(parent)
    , m_segments(qMax(1, segments))
{
    init();
}

void ResponsiveRow::init()
{
    // Margins and vertical spacing start at 0.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

void ResponsiveRow::setHorizontalSpacing(int spacing)
{
    m_horizontalSpacing = qMax(0, spacing);
    invalidate();
}

ResponsiveRow::~ResponsiveRow()
{
    // Deleting each item also deletes a child layout added by addLayout, because that layout is
    // its own item. A widget's wrapper item goes, but the widget stays with its parent.
    while (!m_columns.isEmpty()) {
        delete m_columns.takeLast().item;
    }
}

void ResponsiveRow::addWidget(QWidget *widget, const ResponsiveSpans &spans)
{
    addChildWidget(widget);
    // addChildWidget makes the widget a child of the layout's parent widget before it is wrapped
    // as an item.
    addItem(new QWidgetItemV2(widget), spans);
}

void ResponsiveRow::addLayout(QLayout *layout, const ResponsiveSpans &spans)
{
    addChildLayout(layout);
    addItem(layout, spans);
}

void ResponsiveRow::addSpacing(const QSize &size, const ResponsiveSpans &spans)
{
    addItem(new QSpacerItem(size.width(), size.height(), QSizePolicy::Fixed, QSizePolicy::Fixed), spans);
}

void ResponsiveRow::addItem(QLayoutItem *item, const ResponsiveSpans &spans)
{
    m_columns.append({ item, spans, false });
    invalidate();
}

void ResponsiveRow::addItem(QLayoutItem *item)
{
    addItem(item, ResponsiveSpans {});
}

ResponsiveSpans ResponsiveRow::spansAt(int index) const
{
    // An index out of range gives the spans of a default column.
    return m_columns.value(index).spans;
}

int ResponsiveRow::count() const
{
    return m_columns.size();
}

QLayoutItem *ResponsiveRow::itemAt(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns.at(index).item : nullptr;
}

QLayoutItem *ResponsiveRow::takeAt(int index)
{
    if (index < 0 || index >= m_columns.size()) {
        return nullptr;
    }
    // Also called while the column's widget is being destroyed: the widget is not touched here.
    QLayoutItem *item = m_columns.takeAt(index).item;
    invalidate();
    return item;
}

void ResponsiveRow::setWidthSource(std::function<int()> source)
{
    m_widthSource = std::move(source);
    invalidate();
}

int ResponsiveRow::windowWidth() const
{
    // A width source wins, then the window of the parent widget. A layout without a parent widget
    // falls back to its own geometry width.
    if (m_widthSource) {
        return m_widthSource();
    }
    if (const QWidget *widget = parentWidget()) {
        return WindowWidthWatcher::windowWidthOf(widget);
    }
    return geometry().width();
}

ScreenTier ResponsiveRow::tier() const
{
    return screenTierForWidth(windowWidth());
}

int ResponsiveRow::clampedSpan(const Column &column, ScreenTier tier) const
{
    // A span larger than the row is cut to the whole row. A span of 0 or less leaves the column
    // out at that tier.
    return qBound(0, column.spans.spanFor(tier), m_segments);
}

bool ResponsiveRow::takesPart(const Column &column, ScreenTier tier) const
{
    // A span of 0 leaves a column out at once. Otherwise a widget the row hid itself still counts,
    // so a column returning at this tier is measured before applyVisibility shows it again.
    if (clampedSpan(column, tier) == 0) {
        return false;
    }
    // Spacers count as empty items, yet they are meant to take their place.
    return column.hiddenByRow || column.item->spacerItem() || !column.item->isEmpty();
}

Qt::Orientations ResponsiveRow::expandingDirections() const
{
    return Qt::Horizontal;
}

bool ResponsiveRow::hasHeightForWidth() const
{
    return true;
}

void ResponsiveRow::invalidate()
{
    m_heights.clear();
    m_sizeHint.reset();
    m_minimumSize.reset();
    QLayout::invalidate();
}

int ResponsiveRow::heightForWidth(int width) const
{
    const ScreenTier current = tier();
    for (const Height &known : std::as_const(m_heights)) {
        // Heights are cached by tier and width together, since the same width can wrap differently
        // at another tier.
        if (known.tier == current && known.width == width) {
            return known.height;
        }
    }
    const QMargins margins = contentsMargins();
    const QRect area(0, 0, width - margins.left() - margins.right(), 0);
    const int height = arrange(area, current, nullptr) + margins.top() + margins.bottom();
    // The cache keeps the last cachedHeights answers and drops the oldest when full.
    if (m_heights.size() == cachedHeights) {
        m_heights.removeFirst();
    }
    m_heights.append({ current, width, height });
    return height;
}

QSize ResponsiveRow::sizeHint() const
{
    // Wide enough for every column to get its preferred width at the current tier.
    const ScreenTier current = tier();
    if (m_sizeHint && m_sizeHint->first == current) {
        return m_sizeHint->second;
    }
    int width = 0;
    for (const Column &column : m_columns) {
        if (takesPart(column, current)) {
            const int span = clampedSpan(column, current);
            const int wanted = column.item->sizeHint().width() + m_horizontalSpacing;
            // The row is made just wide enough for arrange to give this column its hint width. The
            // + span - 1 rounds the division up. With 12 segments, a spacing of 10 and a hint of
            // 100 on a span of 6, (110 * 12 + 5) / 6 - 10 = 210, and arrange then gives the column
            // exactly 100.
            width = qMax(width, (wanted * m_segments + span - 1) / span - m_horizontalSpacing);
        }
    }
    const QMargins margins = contentsMargins();
    const QSize hint(
        width + margins.left() + margins.right(), heightForWidth(width + margins.left() + margins.right()));
    m_sizeHint = std::pair { current, hint };
    return hint;
}

QSize ResponsiveRow::minimumSize() const
{
    // The height a width needs comes from heightForWidth. The height at the narrowest width would
    // be a floor for every width: a scroll view would scroll through empty space below the row.
    const ScreenTier current = tier();
    if (m_minimumSize && m_minimumSize->first == current) {
        return m_minimumSize->second;
    }
    QSize size;
    for (const Column &column : m_columns) {
        if (takesPart(column, current)) {
            // The minimum is the largest minimum among the columns taking part at this tier, plus
            // the margins.
            size = size.expandedTo(column.item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    size += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    m_minimumSize = std::pair { current, size };
    return size;
}

// Lays the columns out line by line in rect and returns the height they take. When placements is
// given, it receives each column's rect; nullptr only measures. With 12 segments, a spacing of 10
// and a width of 290, two spans of 6 get edges 0, 150 and 300. The columns then cover 0 to 140 and
// 150 to 290, both 140 wide.
int ResponsiveRow::arrange(const QRect &rect, ScreenTier tier, QList<Placement> *placements) const
{
    // Every column gives up the gap at its right; the row counts one gap more than it has room for, so
    // a full line ends at the row's right side and columns of the same span are equally wide.
    const int width = qMax(0, rect.width()) + m_horizontalSpacing;
    // Edges are rounded from whole segment counts so the columns of a full line meet exactly.
    const auto edge = [this, width](int segment) { return (width * segment + m_segments / 2) / m_segments; };

    struct Cell
    {
        int column;
        int left;
        int right;
    };
    QList<Cell> line;
    int used = 0;
    int top = rect.y();
    int lines = 0;

    // Every cell of a line gets the height of the line's tallest item, at least each item's
    // minimum. The vertical spacing goes before every line but the first.
    const auto closeLine = [&]() {
        if (line.isEmpty()) {
            return;
        }
        if (lines > 0) {
            top += qMax(0, spacing());
        }
        int height = 0;
        for (const Cell &cell : line) {
            const QLayoutItem *item = m_columns.at(cell.column).item;
            const int cellWidth = cell.right - cell.left;
            // Items that trade height for width are asked about the cell's width.
            const int wanted = item->hasHeightForWidth() ? item->heightForWidth(cellWidth) : item->sizeHint().height();
            height = qMax(height, qMax(wanted, item->minimumSize().height()));
        }
        if (placements) {
            for (const Cell &cell : line) {
                placements->append({ cell.column, QRect(rect.x() + cell.left, top, cell.right - cell.left, height) });
            }
        }
        top += height;
        ++lines;
        line.clear();
        used = 0;
    };

    for (int index = 0; index < m_columns.size(); ++index) {
        const Column &column = m_columns.at(index);
        if (!takesPart(column, tier)) {
            continue;
        }
        const int span = clampedSpan(column, tier);
        // A column that does not fit in what is left of the line starts a new line. An empty line
        // is never closed, so a full-width span never leaves a blank line.
        if (used + span > m_segments) {
            closeLine();
        }
        const int left = edge(used);
        // The right edge never falls before the left, even when the spacing is wider than a narrow
        // span.
        line.append({ index, left, qMax(left, edge(used + span) - m_horizontalSpacing) });
        used += span;
    }
    // The last line is closed after the loop; with no columns taking part, the height is 0.
    closeLine();
    return top - rect.y();
}

void ResponsiveRow::applyVisibility(ScreenTier tier)
{
    // While the flag is set, setGeometry stops after storing its rect. A layout pass set off by
    // hiding or showing here therefore does not place the columns in the middle of this loop.
    m_applyingVisibility = true;
    for (Column &column : m_columns) {
        QWidget *widget = column.item->widget();
        if (!widget) {
            continue;
        }
        const bool hidden = clampedSpan(column, tier) == 0;
        // Only widgets not already hidden are hidden, and hiddenByRow marks them. The row shows
        // again only what it hid and leaves widgets hidden elsewhere alone.
        if (hidden && !column.hiddenByRow && !widget->isHidden()) {
            column.hiddenByRow = true;
            widget->hide();
        } else if (!hidden && column.hiddenByRow) {
            column.hiddenByRow = false;
            widget->show();
        }
    }
    m_applyingVisibility = false;
}

void ResponsiveRow::watchWindow()
{
    QWidget *widget = parentWidget();
    // A watcher is made once, and only when there is a parent widget to watch and no width source.
    if (m_watcher || !widget || m_widthSource) {
        return;
    }
    m_watcher = new WindowWidthWatcher(widget);
    connect(m_watcher, &WindowWidthWatcher::windowResized, this, [this]() {
        // Only a change of tier changes the spans, so a resize within a tier does not invalidate.
        if (m_laidOutTier != tier()) {
            invalidate();
        }
    });
}

void ResponsiveRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (m_applyingVisibility) {
        return;
    }
    // The watcher is set up on the first layout pass, when the parent widget is known.
    watchWindow();
    const ScreenTier current = tier();
    m_laidOutTier = current;
    // Visibility is applied before placing, so the columns hidden at this tier get no geometry and
    // the returning ones do.
    applyVisibility(current);

    // Not contentsRect(): hiding a widget above has invalidated the layout and cleared its geometry.
    QList<Placement> placements;
    arrange(rect.marginsRemoved(contentsMargins()), current, &placements);
    for (const Placement &placement : placements) {
        m_columns.at(placement.column).item->setGeometry(placement.rect);
    }
}
