#include "components/korvalis_resposive_table.h"

#include "components/app_icons.h"
#include "components/layout_items.h"
#include "components/paced_builder.h"
#include "components/plain_label.h"
#include "components/table_look.h"
#include "components/window_width_watcher.h"
#include "helpers/cell_text.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <array>

// The sizes of texts in one font, shared by the cells of a table: a table repeats the same few texts
// (a column's title in every card, a function or a unit down hundreds of lines), and layouts ask
// for each size many times over, at a few widths.
class TextSizes
{
public:
    explicit TextSizes(const QFont &font)
        : m_font(font)
        , m_metrics(font)
    { }

    const QFont &font() const { return m_font; }
    int lineHeight() const { return m_metrics.height(); }

    int naturalWidth(const QString &text)
    {
        const auto found = m_naturalWidths.constFind(text);
        if (found != m_naturalWidths.cend()) {
            return *found;
        }
        const int width = m_metrics.size(0, text).width();
        m_naturalWidths.insert(text, width);
        return width;
    }

    // The height of a wrapped text of that natural width in a room of that width. Most texts of a
    // table fit on one line, which needs neither wrapping worked out nor the text looked up.
    int wrappedHeight(const QString &text, int naturalWidth, int room)
    {
        if (naturalWidth <= room && !text.contains(QLatin1Char('\n'))) {
            return lineHeight();
        }
        QHash<int, int> &heights = m_wrappedHeights[text];
        const auto found = heights.constFind(room);
        if (found != heights.cend()) {
            return *found;
        }
        // A window dragged wider and narrower asks at ever new widths; only the last few matter.
        if (heights.size() >= 16) {
            heights.clear();
        }
        const QRect area(0, 0, qMax(1, room), 1 << 20);
        const int height = m_metrics.boundingRect(area, Qt::TextWordWrap, text).height();
        heights.insert(room, height);
        return height;
    }

private:
    QFont m_font;
    QFontMetrics m_metrics;
    QHash<QString, int> m_naturalWidths;
    QHash<QString, QHash<int, int>> m_wrappedHeights;
};

using SharedTextSizes = std::shared_ptr<TextSizes>;

// A text of a cell or a card line, measured once: layouts ask for its size over and over, and
// looking it up in the table's shared sizes each time costs more than the rest of the answer.
class MeasuredText
{
public:
    MeasuredText() = default;
    MeasuredText(const QString &text, SharedTextSizes sizes)
        : m_text(text)
        , m_sizes(std::move(sizes))
    { }

    const QString &text() const { return m_text; }
    bool isSet() const { return bool(m_sizes); }
    const TextSizes &sizes() const { return *m_sizes; }

    int naturalWidth() const
    {
        if (m_naturalWidth < 0) {
            m_naturalWidth = m_sizes->naturalWidth(m_text);
        }
        return m_naturalWidth;
    }

    int wrappedHeight(int room) const { return m_sizes->wrappedHeight(m_text, naturalWidth(), room); }

private:
    QString m_text;
    SharedTextSizes m_sizes;
    mutable int m_naturalWidth = -1;
};

namespace {

using TableLook::cardGap;
using TableLook::cardShadow;
using TableLook::cellPadding;
using TableLook::lineRuleColor;

constexpr int closeToggleSize = 20;

// Where a cell's content sits, from its column's text alignment.
Qt::Alignment cellAlignment(Qt::Alignment textAlign)
{
    if (textAlign & Qt::AlignHCenter) {
        return Qt::AlignCenter;
    }
    if (textAlign & Qt::AlignRight) {
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// The text a cell without a cell builder shows, cut to a readable length like every text from outside.
QString shownText(const KorvalisResposiveTableColumn &column, const QVariantMap &row)
{
    return column.displayText ? Tools::shortened(column.displayText(column.rowKey, row))
                              : cellText(row.value(column.rowKey));
}

// A grid cell's fill and lines.
struct CellFrame
{
    QColor fill;
    BorderSide border;
    bool last = false;

    QMargins margins() const { return TableLook::cellMargins(border, last); }
    void paint(QPainter &painter, const QRect &area) const { TableLook::paintCell(painter, area, fill, border, last); }
};

int textFlags(Qt::Alignment alignment, bool wrap)
{
    return int(alignment) | (wrap ? Qt::TextWordWrap : 0);
}

// One cell of a grid line: a text that the line draws, or a control that a cell builder made, set
// inside the cell's lines and padding. Its width comes from its column's share alone.
class GridCell : public QLayoutItem
{
public:
    GridCell(const QString &text, SharedTextSizes sizes, const QColor &color, const CellFrame &frame,
        Qt::Alignment alignment)
        : m_text(text, std::move(sizes))
        , m_color(color)
        , m_frame(frame)
        , m_alignment(alignment)
    { }

    GridCell(QWidget *content, const CellFrame &frame, Qt::Alignment alignment)
        : m_content(content)
        , m_isControl(true)
        , m_frame(frame)
        , m_alignment(alignment)
    { }

    bool isText() const { return !m_isControl; }
    const QString &text() const { return m_text.text(); }
    QWidget *content() const { return m_content; }

    QSize sizeHint() const override { return { 0, heightForWidth(QLAYOUTSIZE_MAX) }; }
    QSize minimumSize() const override { return { 0, contentMinimumHeight() + verticalMargins() }; }
    QSize maximumSize() const override { return { QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX }; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool isEmpty() const override { return false; }
    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        const QMargins margins = m_frame.margins();
        const int room = qMax(0, width - margins.left() - margins.right());
        return contentHeight(room) + verticalMargins();
    }

    QRect geometry() const override { return m_rect; }

    void setGeometry(const QRect &rect) override
    {
        m_rect = rect;
        if (m_content) {
            QWidgetItem item(m_content);
            item.setAlignment(m_alignment);
            item.setGeometry(rect.marginsRemoved(m_frame.margins()));
        }
    }

    void paint(QPainter &painter) const
    {
        m_frame.paint(painter, m_rect);
        if (isText()) {
            painter.setFont(m_text.sizes().font());
            painter.setPen(m_color);
            painter.drawText(m_rect.marginsRemoved(m_frame.margins()), textFlags(m_alignment, true), m_text.text());
        }
    }

private:
    int verticalMargins() const
    {
        const QMargins margins = m_frame.margins();
        return margins.top() + margins.bottom();
    }

    int contentHeight(int room) const
    {
        if (isText()) {
            return m_text.wrappedHeight(room);
        }
        if (!m_content) {
            return 0;
        }
        QWidgetItem item(m_content);
        if (item.hasHeightForWidth()) {
            return item.heightForWidth(qMin(room, item.sizeHint().width()));
        }
        return item.sizeHint().height();
    }

    int contentMinimumHeight() const
    {
        if (isText()) {
            return m_text.sizes().lineHeight();
        }
        return m_content ? QWidgetItem(m_content).minimumSize().height() : 0;
    }

    MeasuredText m_text;
    QColor m_color;
    // A control cell keeps its control only while it lives; the line owns it.
    QPointer<QWidget> m_content;
    bool m_isControl = false;
    CellFrame m_frame;
    Qt::Alignment m_alignment;
    QRect m_rect;
};

// Takes a tap (press and release of the left button on it) that no control inside took first.
class TapArea : public QWidget
{
public:
    std::function<void()> onTap;
    // Keeps the taps that reach it without acting on them: an open row's content is where the user
    // works, and a tap there must not reach a row around the table (a table inside an open row).
    bool holdsTaps = false;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || (!onTap && !holdsTaps)) {
            event->ignore();
            return;
        }
        m_pressed = true;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_pressed) {
            event->ignore();
            return;
        }
        const bool tapped = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
        m_pressed = false;
        if (tapped && onTap) {
            onTap();
        }
    }

private:
    bool m_pressed = false;
};

// An area that draws texts of its own beside the few controls it holds: a grid line or a card's
// body. Assistive technology finds its parts in order, each drawn text as a cell of its own.
class PartsArea : public TapArea
{
public:
    virtual int partCount() const = 0;
    // A drawn part's text; a control's part has none.
    virtual QString partText(int index) const = 0;
    virtual QWidget *partControl(int index) const = 0;
    // Where the part is, in the area's own coordinates.
    virtual QRect partRect(int index) const = 0;
    // The area's name for assistive technology when it has none of its own.
    virtual QString label() const = 0;
    virtual QAccessible::Role accessibleRole() const = 0;
};

// A line of the grid: its cells side by side, each as wide as its column's share, and a rule below
// them. The line draws its text cells itself, so only the controls of cell builders are widgets: a
// table of a few hundred lines stays a few hundred widgets.
class GridLine : public PartsArea
{
public:
    explicit GridLine(const QColor &rule)
        : m_rule(rule)
    {
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 1);
        m_layout->setSpacing(0);
    }

    void addCell(GridCell *cell, int flex)
    {
        if (QWidget *content = cell->content()) {
            content->setParent(this);
        }
        m_layout->addItem(cell);
        m_layout->setStretch(m_layout->count() - 1, qMax(1, flex));
        m_cells.append(cell);
    }

    int partCount() const override { return m_cells.size(); }
    QString partText(int index) const override { return m_cells.at(index)->text(); }
    QWidget *partControl(int index) const override { return m_cells.at(index)->content(); }
    QRect partRect(int index) const override { return m_cells.at(index)->geometry(); }

    // A line that opens when tapped is named by its texts.
    QString label() const override
    {
        if (!onTap) {
            return {};
        }
        QStringList texts;
        for (const GridCell *cell : m_cells) {
            if (cell->isText()) {
                texts.append(cell->text());
            }
        }
        return texts.join(QLatin1Char(' '));
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Row; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const GridCell *cell : std::as_const(m_cells)) {
            cell->paint(painter);
        }
        painter.fillRect(QRect(0, height() - 1, width(), 1), m_rule);
    }

private:
    QColor m_rule;
    QHBoxLayout *m_layout = nullptr;
    // Owned by the layout.
    QList<GridCell *> m_cells;
};

// A column's line in a card: the title at the start and the value at the end, or the value below
// the title when the two do not fit side by side. The title is cut off when too long; a value text
// wraps. The card's body draws the texts; a value a cell builder made is a control of the body.
class CardLine : public QLayoutItem
{
public:
    CardLine(const QString &title, SharedTextSizes titleSizes, const QColor &titleColor)
        : m_title(title, std::move(titleSizes))
        , m_titleColor(titleColor)
    { }

    void setValue(const QString &text, SharedTextSizes sizes, const QColor &color)
    {
        m_value = MeasuredText(text, std::move(sizes));
        m_valueColor = color;
        invalidate();
    }

    void setControl(QWidget *control)
    {
        m_control = control;
        invalidate();
    }

    const QString &title() const { return m_title.text(); }
    const QString &value() const { return m_value.text(); }
    QWidget *control() const { return m_control; }
    QRect titleRect() const { return m_titleRect; }
    QRect valueRect() const { return m_valueRect; }

    QSize sizeHint() const override
    {
        const int width = m_title.naturalWidth() + spacing + valueWidth() + padding.left() + padding.right();
        return { width, heightForWidth(width) };
    }
    QSize minimumSize() const override { return { 0, 0 }; }
    QSize maximumSize() const override { return { QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX }; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool isEmpty() const override { return false; }
    bool hasHeightForWidth() const override { return true; }

    // The layouts around a card ask for the same few widths again and again while one layout pass
    // settles; a line of drawn texts answers each from what it worked out before. A control's
    // height may change without the line knowing, so a line holding one works it out each time.
    int heightForWidth(int width) const override
    {
        if (m_control) {
            return place(QRect(0, 0, width, 0), false);
        }
        for (const KnownHeight &known : m_knownHeights) {
            if (known.width == width) {
                return known.height;
            }
        }
        const int height = place(QRect(0, 0, width, 0), false);
        m_knownHeights[m_nextKnown] = { width, height };
        m_nextKnown = (m_nextKnown + 1) % int(m_knownHeights.size());
        return height;
    }

    void invalidate() override { m_knownHeights.fill({}); }

    QRect geometry() const override { return m_rect; }

    void setGeometry(const QRect &rect) override
    {
        m_rect = rect;
        place(rect, true);
        if (m_control) {
            QWidgetItem(m_control).setGeometry(m_valueRect);
        }
    }

    void paint(QPainter &painter) const
    {
        painter.setFont(m_title.sizes().font());
        painter.setPen(m_titleColor);
        painter.drawText(m_titleRect, Qt::AlignLeft | Qt::AlignVCenter, m_title.text());
        if (!m_control && m_value.isSet()) {
            painter.setFont(m_value.sizes().font());
            painter.setPen(m_valueColor);
            painter.drawText(m_valueRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, m_value.text());
        }
    }

private:
    static constexpr QMargins padding = TableLook::cardLinePadding;
    static constexpr int spacing = TableLook::cardLineSpacing;

    struct KnownHeight
    {
        int width = -1;
        int height = 0;
    };

    int valueWidth() const
    {
        if (m_control) {
            return QWidgetItem(m_control).sizeHint().width();
        }
        return m_value.isSet() ? m_value.naturalWidth() : 0;
    }

    int valueHeight(int width) const
    {
        if (m_control) {
            QWidgetItem item(m_control);
            return item.hasHeightForWidth() ? item.heightForWidth(width) : item.sizeHint().height();
        }
        return m_value.isSet() ? m_value.wrappedHeight(width) : 0;
    }

    // Places the two (when asked) and gives the height they take with the padding.
    int place(const QRect &rect, bool apply) const
    {
        const QRect area = rect.marginsRemoved(padding);
        const int titleWidth = m_title.naturalWidth();
        const int titleHeight = m_title.sizes().lineHeight();
        const int width = valueWidth();
        int height = 0;
        if (titleWidth + spacing + width <= area.width()) {
            height = qMax(titleHeight, valueHeight(width));
            if (apply) {
                m_titleRect = QRect(area.x(), area.y(), titleWidth, height);
                m_valueRect = QRect(area.right() + 1 - width, area.y(), width, height);
            }
        } else {
            const int valueHeightBelow = valueHeight(area.width());
            height = titleHeight + spacing / 2 + valueHeightBelow;
            if (apply) {
                m_titleRect = QRect(area.x(), area.y(), area.width(), titleHeight);
                m_valueRect = QRect(area.x(), area.y() + titleHeight + spacing / 2, area.width(), valueHeightBelow);
            }
        }
        return height + padding.top() + padding.bottom();
    }

    MeasuredText m_title;
    QColor m_titleColor;
    MeasuredText m_value;
    QColor m_valueColor;
    // Owned by the card's body; kept only while it lives.
    QPointer<QWidget> m_control;
    QRect m_rect;
    mutable QRect m_titleRect;
    mutable QRect m_valueRect;
    mutable std::array<KnownHeight, 3> m_knownHeights {};
    mutable int m_nextKnown = 0;
};

// The body of a card: a line per column, drawn by the body itself.
class CardBody : public PartsArea
{
public:
    CardBody()
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, TableLook::cardBodyPadding, 0, TableLook::cardBodyPadding);
        m_layout->setSpacing(0);
    }

    QVBoxLayout *bodyLayout() const { return m_layout; }

    void addLine(CardLine *line)
    {
        if (QWidget *control = line->control()) {
            control->setParent(this);
        }
        m_layout->addItem(line);
        m_lines.append(line);
    }

    // Each line gives two parts: its title, then its value.
    int partCount() const override { return m_lines.size() * 2; }

    QString partText(int index) const override
    {
        const CardLine *line = m_lines.at(index / 2);
        return index % 2 == 0 ? line->title() : (line->control() ? QString() : line->value());
    }

    QWidget *partControl(int index) const override
    {
        return index % 2 == 0 ? nullptr : m_lines.at(index / 2)->control();
    }

    QRect partRect(int index) const override
    {
        const CardLine *line = m_lines.at(index / 2);
        return index % 2 == 0 ? line->titleRect() : line->valueRect();
    }

    QString label() const override
    {
        QStringList titles;
        for (const CardLine *line : m_lines) {
            titles.append(line->title());
        }
        return titles.join(QLatin1Char(' '));
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const CardLine *line : std::as_const(m_lines)) {
            line->paint(painter);
        }
    }

private:
    QVBoxLayout *m_layout = nullptr;
    // Owned by the layout.
    QList<CardLine *> m_lines;
};

// A drawn text of an area as assistive technology sees it: a cell named by its text. The area
// draws it, so it has no widget of its own.
class AccessibleDrawnText : public QAccessibleInterface
{
public:
    AccessibleDrawnText(PartsArea *area, int index)
        : m_area(area)
        , m_index(index)
    { }

    bool isValid() const override { return m_area && m_index < m_area->partCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_area ? m_area->window()->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_area); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? m_area->partText(m_index) : QString();
    }

    void setText(QAccessible::Text, const QString &) override { }

    QRect rect() const override
    {
        if (!isValid()) {
            return {};
        }
        const QRect area = m_area->partRect(m_index);
        return QRect(m_area->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !m_area || !m_area->isVisible();
        return state;
    }

private:
    QPointer<PartsArea> m_area;
    int m_index;
};

// An area as assistive technology sees it: its parts in order, a drawn text or a control.
class AccessiblePartsArea : public QAccessibleWidget
{
public:
    explicit AccessiblePartsArea(PartsArea *area)
        : QAccessibleWidget(area, area->accessibleRole())
    { }

    ~AccessiblePartsArea() override
    {
        for (QAccessible::Id id : std::as_const(m_textIds)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return area()->partCount(); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= area()->partCount()) {
            return nullptr;
        }
        if (QWidget *control = area()->partControl(index)) {
            return QAccessible::queryAccessibleInterface(control);
        }
        if (!m_textIds.contains(index)) {
            m_textIds.insert(index, QAccessible::registerAccessibleInterface(new AccessibleDrawnText(area(), index)));
        }
        return QAccessible::accessibleInterface(m_textIds.value(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child) {
            return -1;
        }
        for (int index = 0; index < area()->partCount(); ++index) {
            QWidget *control = area()->partControl(index);
            const bool same = control
                ? child->object() == control
                : m_textIds.contains(index) && QAccessible::accessibleInterface(m_textIds.value(index)) == child;
            if (same) {
                return index;
            }
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint point = area()->mapFromGlobal(QPoint(x, y));
        for (int index = 0; index < area()->partCount(); ++index) {
            if (area()->partRect(index).contains(point)) {
                return child(index);
            }
        }
        return nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty()) {
            text = area()->label();
        }
        return text;
    }

private:
    PartsArea *area() const { return static_cast<PartsArea *>(widget()); }

    // The drawn texts' interfaces, made when first asked for and dropped with the area's.
    mutable QHash<int, QAccessible::Id> m_textIds;
};

QAccessibleInterface *partsAreaInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("QWidget")) {
        if (auto *area = dynamic_cast<PartsArea *>(object)) {
            return new AccessiblePartsArea(area);
        }
    }
    return nullptr;
}

// The rows of a block. A scroll area asks for the height of its page at two widths, with and without
// its scroll bar, each time the page changes: a block remembers its heights at a few widths until a
// row of it changes, so that a row added elsewhere does not have every row measured again.
class RowBlockLayout : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;

    int heightForWidth(int width) const override { return remembered(m_heights, width, false); }
    int minimumHeightForWidth(int width) const override { return remembered(m_minimumHeights, width, true); }

    void invalidate() override
    {
        m_heights.clear();
        m_minimumHeights.clear();
        QVBoxLayout::invalidate();
    }

private:
    int remembered(QHash<int, int> &heights, int width, bool minimum) const
    {
        const auto found = heights.constFind(width);
        if (found != heights.cend()) {
            return *found;
        }
        // A window dragged wider and narrower asks at ever new widths; only the last few matter.
        if (heights.size() >= 4) {
            heights.clear();
        }
        const int height = minimum ? QVBoxLayout::minimumHeightForWidth(width) : QVBoxLayout::heightForWidth(width);
        heights.insert(width, height);
        return height;
    }

    mutable QHash<int, int> m_heights;
    mutable QHash<int, int> m_minimumHeights;
};

// A card's header strip with a heading it draws itself at its start, before the caller's controls:
// a label per card costs a widget each, which hundreds of cards feel. Assistive technology finds
// the heading as a cell of the strip, then the controls.
class TitledStrip : public PartsArea
{
public:
    TitledStrip(const QString &title, const QFont &font, const QColor &color)
        : m_title(title)
        , m_font(font)
        , m_color(color)
    {
        m_layout = new QHBoxLayout(this);
        m_layout->setContentsMargins(
            TableLook::stripPadding, TableLook::stripPadding, TableLook::stripPadding, TableLook::stripPadding);
        m_titleRoom = new QSpacerItem(QFontMetrics(font).horizontalAdvance(title) + titleIndent,
            QFontMetrics(font).height(), QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_layout->addItem(m_titleRoom);
    }

    QHBoxLayout *stripLayout() const { return m_layout; }

    int partCount() const override { return int(controls().size()) + 1; }
    QString partText(int index) const override { return index == 0 ? m_title : QString(); }
    QWidget *partControl(int index) const override { return index == 0 ? nullptr : controls().at(index - 1); }
    QRect partRect(int index) const override { return index == 0 ? titleRect() : controls().at(index - 1)->geometry(); }
    QString label() const override { return m_title; }
    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(m_color);
        const QRect room = titleRect();
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(m_font).elidedText(m_title, Qt::ElideRight, room.width()));
    }

private:
    static constexpr int titleIndent = cellPadding;

    QRect titleRect() const { return m_titleRoom->geometry().adjusted(titleIndent, 0, 0, 0); }

    QList<QWidget *> controls() const
    {
        QList<QWidget *> widgets;
        for (int index = 0; index < m_layout->count(); ++index) {
            if (QWidget *widget = m_layout->itemAt(index)->widget()) {
                widgets.append(widget);
            }
        }
        return widgets;
    }

    QString m_title;
    QFont m_font;
    QColor m_color;
    QHBoxLayout *m_layout = nullptr;
    // Owned by the layout.
    QSpacerItem *m_titleRoom = nullptr;
};

// A card of the narrow layout: rounded, bordered and shadowed, with a tinted header strip.
class Card : public QWidget
{
public:
    Card(const QColor &fill, const QColor &strip)
        : m_fill(fill)
        , m_strip(strip)
    {
        setContentsMargins(1, 1, 1 + cardShadow, 1 + cardShadow);
    }

    void setStrip(QWidget *strip) { m_stripWidget = strip; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        TableLook::paintCard(painter, rect(), m_fill, m_strip, m_stripWidget ? m_stripWidget->geometry() : QRect());
    }

private:
    QColor m_fill;
    QColor m_strip;
    QWidget *m_stripWidget = nullptr;
};

} // namespace

KorvalisResposiveTable::KorvalisResposiveTable(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_colors(AppContext::instance()->colorNotifire())
{
    // Asked only for the grid's own lines; every other widget goes on to the next factory.
    static const bool partsAccessible = [] {
        QAccessible::installFactory(partsAreaInterface);
        return true;
    }();
    Q_UNUSED(partsAccessible);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    m_rowBuilder = new PacedBuilder(this);
    m_watcher = new WindowWidthWatcher(this);
    connect(m_watcher, &WindowWidthWatcher::windowResized, this, [this]() {
        if (isVisible()) {
            followWindowWidth();
        }
    });
    connect(&m_colors, &ColorNotifire::changed, this, [this]() {
        if (isVisible()) {
            build();
        } else if (m_content) {
            // Out of sight (or on its way out): built anew when shown again.
            m_rowBuilder->stop();
            retire(m_content);
            m_content = nullptr;
            m_rowWidgets.clear();
            m_expandedWidgets.clear();
        }
    });
}

void KorvalisResposiveTable::showEvent(QShowEvent *event)
{
    // The rows are built when the table first shows, in the window it ended up in: building
    // them at once would often build them twice, first for the width of a window not yet final.
    followWindowWidth();
    QWidget::showEvent(event);
}

KorvalisResposiveTable::~KorvalisResposiveTable() = default;

int KorvalisResposiveTable::windowWidth() const
{
    return WindowWidthWatcher::windowWidthOf(this);
}

void KorvalisResposiveTable::followWindowWidth()
{
    if (!m_content || (windowWidth() >= m_options.breakpoint) != m_wide) {
        build();
    }
}

bool KorvalisResposiveTable::isExpanded(int rowIndex) const
{
    // The caller promises one flag per row; a shorter list leaves the rest closed instead of
    // reading past its end.
    const auto &flags = m_options.expandedFlags;
    return m_options.expandable && flags && rowIndex >= 0 && rowIndex < flags->size() && flags->at(rowIndex);
}

void KorvalisResposiveTable::toggleRow(int rowIndex)
{
    auto &flags = m_options.expandedFlags;
    // A row still to be made has nothing to open yet.
    if (!m_content || !m_options.expandable || !flags || rowIndex < 0 || rowIndex >= flags->size()
        || rowIndex >= m_rowWidgets.size()) {
        return;
    }
    (*flags)[rowIndex] = !flags->at(rowIndex);

    if (m_wide) {
        auto *body = static_cast<QVBoxLayout *>(m_rowWidgets.at(rowIndex)->parentWidget()->layout());
        if (QWidget *old = m_expandedWidgets.at(rowIndex)) {
            m_expandedWidgets[rowIndex] = nullptr;
            retire(old);
        }
        if (QWidget *expanded = expandedContent(rowIndex)) {
            body->insertWidget(body->indexOf(m_rowWidgets.at(rowIndex)) + 1, expanded);
            m_expandedWidgets[rowIndex] = expanded;
            // Shown at once, as an opened card is (replaceRowWidget).
            expanded->show();
        }
    } else {
        replaceRowWidget(rowIndex, mobileCard(rowIndex));
    }
}

void KorvalisResposiveTable::retire(QWidget *widget)
{
    // The widget may be the one whose tap got us here: it goes only once its event is over, hidden
    // and nameless until then. Moving it out of the table at once would make each of its widgets
    // look up its style anew, which for an open form of hundreds of rows costs more than opening it.
    retireWidget(widget);
}

void KorvalisResposiveTable::replaceRowWidget(int rowIndex, QWidget *replacement)
{
    QWidget *old = m_rowWidgets.at(rowIndex);
    // The layout gives back the item that held the old widget, for its caller to delete.
    delete old->parentWidget()->layout()->replaceWidget(old, replacement);
    m_rowWidgets[rowIndex] = replacement;
    retire(old);
    // Shown at once: a widget put into a shown layout would show only on the event loop's next turn,
    // and the layouts above it up to a scroll view would learn of its height a turn after that, when a
    // repaint already due has drawn the page in its old height, the row's content squeezed into it (a
    // form's fields over its buttons).
    replacement->show();
}

void KorvalisResposiveTable::build()
{
    m_rowBuilder->stop();
    if (m_content) {
        retire(m_content);
    }
    m_rowBlock = nullptr;
    m_rowWidgets.clear();
    m_expandedWidgets.clear();
    m_wide = windowWidth() >= m_options.breakpoint;
    const QFont baseFont = QApplication::font();
    const TextStyle rowStyle = m_options.rowTextStyle.value_or(TextStyle {});
    m_rowSizes = std::make_shared<TextSizes>(rowStyle.font(baseFont));
    m_rowColor = rowStyle.colorIn(m_colors);
    m_titleSizes = std::make_shared<TextSizes>(m_options.headerTextStyle.font(baseFont));
    m_titleColor = m_options.headerTextStyle.colorIn(m_colors);

    m_content = new QWidget(this);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const int shown = shownRowCount();
    if (m_wide) {
        layout->addWidget(desktopHeader());
    } else {
        layout->setSpacing(cardGap);
        if (shown > 0) {
            layout->setContentsMargins(0, 0, 0, cardGap);
        }
    }
    m_itemsAfterRows = 0;
    const qsizetype total = m_options.rowCount >= 0 ? m_options.rowCount : m_options.rows.size();
    if (total > shown) {
        layout->addWidget(rowLimitNote(total));
        ++m_itemsAfterRows;
    }
    // Room the table is given beyond its content stays below the rows.
    layout->addStretch();
    ++m_itemsAfterRows;
    m_layout->addWidget(m_content);
    m_rowBuilder->start(
        shown, [this](qsizetype rowIndex) { addRow(int(rowIndex)); }, rowsMadeAtOnce);
}

bool KorvalisResposiveTable::isMakingRows() const
{
    return m_rowBuilder->isBusy();
}

void KorvalisResposiveTable::addRow(int rowIndex)
{
    // The rows stand in blocks, one for each turn that made rows: a block is shown, and so laid out
    // with everything around it, once, after its rows are in it; a shown row would have them all laid
    // out again at once. A row opened or closed later lays out its own block again, not every row.
    auto *content = static_cast<QVBoxLayout *>(m_content->layout());
    if (!m_rowBlock || m_rowBlock->isVisible()) {
        m_rowBlock = new QWidget;
        auto *block = new RowBlockLayout(m_rowBlock);
        block->setContentsMargins(0, 0, 0, 0);
        block->setSpacing(content->spacing());
        content->insertWidget(content->count() - m_itemsAfterRows, m_rowBlock);
    }
    auto *layout = static_cast<QVBoxLayout *>(m_rowBlock->layout());
    QWidget *row = m_wide ? desktopLine(rowIndex) : mobileCard(rowIndex);
    layout->addWidget(row);
    m_rowWidgets.append(row);
    // An open row of the narrow layout shows its content inside its card.
    QWidget *expanded = m_wide ? expandedContent(rowIndex) : nullptr;
    if (expanded) {
        layout->addWidget(expanded);
    }
    m_expandedWidgets.append(expanded);
}

int KorvalisResposiveTable::shownRowCount() const
{
    return static_cast<int>(std::clamp<qsizetype>(m_options.rows.size(), 0, std::max(0, m_options.maximumRows)));
}

QString KorvalisResposiveTable::rowLimitText(int shown, qsizetype total, ShownPart part)
{
    QString text;
    switch (part) {
    case ShownPart::First:
        text = trEn(QStringLiteral("Listedeki %2 kaydın yalnızca ilk %1 kaydı gösteriliyor."),
            QStringLiteral("Only the first %1 of %2 entries are shown."));
        break;
    case ShownPart::Newest:
        text = trEn(QStringLiteral("Listedeki %2 kaydın yalnızca en yeni %1 kaydı gösteriliyor."),
            QStringLiteral("Only the newest %1 of %2 entries are shown."));
        break;
    case ShownPart::ActiveAndNewest:
        text = trEn(QStringLiteral("Listedeki %2 kaydın yalnızca %1 kaydı gösteriliyor: aktif olan ve en yeniler."),
            QStringLiteral("Only %1 of %2 entries are shown: the active one and the newest."));
        break;
    }
    return text.arg(shown).arg(total);
}

QLabel *KorvalisResposiveTable::rowLimitLabel(int shown, qsizetype total, int pixelSize, ShownPart part)
{
    QLabel *note = plainLabel(rowLimitText(shown, total, part), pixelSize);
    note->setObjectName(QStringLiteral("listLimitNote"));
    note->setAccessibleName(note->text());
    note->setWordWrap(true);
    return note;
}

QWidget *KorvalisResposiveTable::rowLimitNote(qsizetype total)
{
    auto *note = new QLabel(rowLimitText(shownRowCount(), total));
    note->setObjectName(QStringLiteral("tableRowLimitNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setAccessibleName(note->text());
    note->setContentsMargins(cellPadding, cellPadding, cellPadding, cellPadding);
    QPalette palette = note->palette();
    palette.setColor(QPalette::WindowText, m_rowColor);
    note->setPalette(palette);
    return note;
}

QWidget *KorvalisResposiveTable::desktopHeader()
{
    auto *line = new GridLine(m_colors.cBgcolorcontain());
    line->setObjectName(QStringLiteral("tableHeader"));
    const QFont baseFont = QApplication::font();
    const int columnCount = m_options.columns.size();
    for (int index = 0; index < columnCount; ++index) {
        const KorvalisResposiveTableColumn &column = m_options.columns.at(index);
        const CellFrame frame { m_colors.cBgcolormain(), m_options.borderSide, index == columnCount - 1 };
        line->addCell(new GridCell(column.title, std::make_shared<TextSizes>(column.headerStyle.font(baseFont)),
                          column.headerStyle.colorIn(m_colors), frame, cellAlignment(column.textAlign)),
            column.flex);
    }
    return line;
}

QWidget *KorvalisResposiveTable::desktopLine(int rowIndex)
{
    const QVariantMap &row = m_options.rows.at(rowIndex);
    auto *line = new GridLine(QColor::fromRgba(lineRuleColor));
    line->setObjectName(QStringLiteral("tableRow_%1").arg(rowIndex));
    const int columnCount = m_options.columns.size();
    for (int index = 0; index < columnCount; ++index) {
        const KorvalisResposiveTableColumn &column = m_options.columns.at(index);
        const CellFrame frame { m_colors.cBgcolormain(), m_options.borderSide, index == columnCount - 1 };
        const Qt::Alignment alignment = cellAlignment(column.textAlign);
        if (column.cellBuilder) {
            line->addCell(new GridCell(column.cellBuilder(column.rowKey, row), frame, alignment), column.flex);
        } else {
            line->addCell(new GridCell(shownText(column, row), m_rowSizes, m_rowColor, frame, alignment), column.flex);
        }
    }
    if (m_options.expandable) {
        line->onTap = [this, rowIndex]() { toggleRow(rowIndex); };
    }
    return line;
}

QWidget *KorvalisResposiveTable::expandedContent(int rowIndex)
{
    if (!isExpanded(rowIndex) || !m_options.expandedRowBuilder) {
        return nullptr;
    }
    QWidget *content = m_options.expandedRowBuilder(rowIndex, m_options.rows.at(rowIndex));
    if (content) {
        content->setObjectName(QStringLiteral("tableExpanded_%1").arg(rowIndex));
    }
    return content;
}

QWidget *KorvalisResposiveTable::mobileCard(int rowIndex)
{
    const QVariantMap &row = m_options.rows.at(rowIndex);
    auto *card = new Card(m_colors.cBgcolormain(), m_colors.cBgcolorcontain());
    card->setObjectName(QStringLiteral("tableCard_%1").arg(rowIndex));
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A closed card opens with a tap on its body. An open card's body is its editor, where a stray
    // tap (on a label, between fields) must never close it and drop what was typed: it closes only
    // by its header strip or the strip's close toggle.
    const bool open = isExpanded(rowIndex);
    TapArea *strip = nullptr;
    QHBoxLayout *stripLayout = nullptr;
    if (m_options.mobileHeaderText) {
        const TextStyle bold { .bold = true };
        auto *titled = new TitledStrip(
            m_options.mobileHeaderText(rowIndex, row), bold.font(QApplication::font()), bold.colorIn(m_colors));
        strip = titled;
        stripLayout = titled->stripLayout();
    } else {
        strip = new TapArea;
        stripLayout = new QHBoxLayout(strip);
        stripLayout->setContentsMargins(
            TableLook::stripPadding, TableLook::stripPadding, TableLook::stripPadding, TableLook::stripPadding);
    }
    strip->setObjectName(QStringLiteral("tableCardHeader_%1").arg(rowIndex));
    if (m_options.mobileHeaderBuilder) {
        if (QWidget *header = m_options.mobileHeaderBuilder(rowIndex, row)) {
            stripLayout->addWidget(header);
        }
    }
    if (open) {
        strip->onTap = [this, rowIndex]() { toggleRow(rowIndex); };
        stripLayout->addWidget(closeToggle(rowIndex), 0, Qt::AlignRight | Qt::AlignVCenter);
    }
    card->setStrip(strip);
    layout->addWidget(strip);

    auto *body = new CardBody;
    body->setObjectName(QStringLiteral("tableCardBody_%1").arg(rowIndex));
    if (open) {
        if (QWidget *expanded = expandedContent(rowIndex)) {
            body->bodyLayout()->addWidget(expanded);
        }
    } else {
        for (const KorvalisResposiveTableColumn &column : m_options.columns) {
            if (!column.showOnMobile) {
                continue;
            }
            auto *line = new CardLine(column.title, m_titleSizes, m_titleColor);
            if (column.cellBuilder) {
                QWidget *control = column.cellBuilder(column.rowKey, row);
                line->setControl(control ? control : new QWidget);
            } else {
                line->setValue(shownText(column, row), m_rowSizes, m_rowColor);
            }
            body->addLine(line);
        }
    }
    if (open) {
        body->holdsTaps = true;
    } else if (m_options.expandable) {
        body->onTap = [this, rowIndex]() { toggleRow(rowIndex); };
    }
    layout->addWidget(body);
    return card;
}

QWidget *KorvalisResposiveTable::closeToggle(int rowIndex)
{
    auto *toggle = new QToolButton;
    toggle->setObjectName(QStringLiteral("tableCardClose_%1").arg(rowIndex));
    const QString name = trEn(QStringLiteral("Kapat"), QStringLiteral("Close"));
    toggle->setAccessibleName(name);
    toggle->setToolTip(name);
    toggle->setAutoRaise(true);
    toggle->setCursor(Qt::PointingHandCursor);
    toggle->setIcon(AppIcons::chevron(m_colors.textcolore(), closeToggleSize, true));
    toggle->setIconSize(QSize(closeToggleSize, closeToggleSize));
    connect(toggle, &QToolButton::clicked, this, [this, rowIndex]() { toggleRow(rowIndex); });
    return toggle;
}
