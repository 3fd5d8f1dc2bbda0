/*
 * Shows one item model in two views that take turns: a QTableView grid while the window is at
 * least the breakpoint wide, and a QListView of cards below it. Look holds the fonts, colours and
 * sizes both views draw with. The delegates, the header and actionRect all take their rects from
 * it, so painting and hit testing agree. The widget fixes each view's height to its rows and
 * refits when rows change, leaving scrolling to an enclosing QScrollArea. Mouse and key events on
 * the shown view reach eventFilter, which turns them into actionTriggered. applyTheme must run
 * before anything reads look() or calls fitHeight, since only applyTheme creates the Look.
 */
#include "components/responsive_model_table.h"

#include "components/table_look.h"
#include "components/window_width_watcher.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using TableLook::cardGap;
using TableLook::cardShadow;
using TableLook::cardBodyPadding;
using TableLook::cardLinePadding;
using TableLook::cardLineSpacing;
using TableLook::cellPadding;
using TableLook::stripPadding;
// A button of a cell: its icon and text inside a padding, as a flat push button draws them.
constexpr int buttonPadding = 4;
constexpr int actionIconSize = 18;

// The application's one colour source; every Look reads its colours from here, and its changed
// signal makes the table build a new Look.
ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

} // namespace

// Built once per theme from the options and the current colours. It keeps a reference to the
// table's options, so it must not outlive them; m_look is declared after m_options and is
// therefore destroyed first.
struct ResponsiveModelTable::Look
{
    // Where a card line's title and value go, in the coordinates of the item rect they were
    // computed from.
    struct CardLine
    {
        QRect title;
        QRect value;
    };

    // The initializer list follows the member order, so each font is resolved against the
    // application font before the metrics built from it.
    Look(const Options &options, int columnCount)
        : options(options)
        , columnCount(columnCount)
        , headerFont(options.headerStyle.font(QApplication::font()))
        , rowFont(options.rowTextStyle.font(QApplication::font()))
        , cardTitleFont(options.cardTitleStyle.font(QApplication::font()))
        , cardHeaderFont(options.headerTextStyle.font(QApplication::font()))
        , headerMetrics(headerFont)
        , rowMetrics(rowFont)
        , cardTitleMetrics(cardTitleFont)
        , cardHeaderMetrics(cardHeaderFont)
    {
        const ColorNotifire &colors = theme();
        headerColor = options.headerStyle.colorIn(colors);
        rowColor = options.rowTextStyle.colorIn(colors);
        cardTitleColor = options.cardTitleStyle.colorIn(colors);
        cardHeaderColor = options.headerTextStyle.colorIn(colors);
        fill = colors.cBgcolormain();
        strip = colors.cBgcolorcontain();
        // Without an icon function the button draws only its text, after an empty icon-sized gap.
        if (options.actionIcon) {
            actionIcon = options.actionIcon(rowColor, actionIconSize);
        }
        // With the 18-pixel icon and a text height of 16, the button is max(18, 16) + 2 * 4 = 26
        // pixels tall.
        actionHeight = std::max(actionIconSize, rowMetrics.height()) + 2 * buttonPadding;
    }

    const Options &options;
    // Taken from the model when the Look is built; every loop over columns and each last-column
    // test uses this count.
    int columnCount;
    QFont headerFont;
    QFont rowFont;
    QFont cardTitleFont;
    QFont cardHeaderFont;
    QFontMetrics headerMetrics;
    QFontMetrics rowMetrics;
    QFontMetrics cardTitleMetrics;
    QFontMetrics cardHeaderMetrics;
    QColor headerColor;
    QColor rowColor;
    QColor cardTitleColor;
    QColor cardHeaderColor;
    QColor fill;
    QColor strip;
    QPixmap actionIcon;
    int actionHeight = 0;

    // A negative action column means none, so no column matches it.
    bool isAction(int column) const { return column >= 0 && column == options.actionColumn; }
    // A negative border width counts as no line.
    int line() const { return std::max(0, options.borderSide.width); }

    QMargins cellMargins(bool last) const { return TableLook::cellMargins(options.borderSide, last); }

    int gridRowHeight() const
    {
        // A grid row is as tall as its text, or as the button when there is an action column, plus
        // a line and a padding above and below and the 1-pixel rule. With a text height of 20, a
        // line of 1 and a padding of 8, that is 20 + 2 * 9 + 1 = 39.
        const int content
            = options.actionColumn >= 0 ? std::max(rowMetrics.height(), actionHeight) : rowMetrics.height();
        return content + 2 * (line() + cellPadding) + 1;
    }

    int gridHeaderHeight() const { return headerMetrics.height() + 2 * (line() + cellPadding) + 1; }

    // Paints a cell's fill and lines into `cell` (a line's rule below it not included).
    void paintCellFrame(QPainter &painter, const QRect &cell, bool last) const
    {
        TableLook::paintCell(painter, cell, fill, options.borderSide, last);
    }

    // The button of a cell whose content has that room: as wide as its icon and text, at most the room.
    QRect buttonRect(const QRect &room, const QString &text) const
    {
        // The natural width is a padding, the icon, a padding, the text and a closing padding: 30
        // pixels plus the text. The +1 offsets QRect::center rounding down. A room 40 high at y 0
        // has its centre at 19, so a 26-high button starts at 7 and leaves 7 rows below it.
        const int natural = 2 * buttonPadding + actionIconSize + buttonPadding + rowMetrics.horizontalAdvance(text);
        return { room.x(), room.center().y() - actionHeight / 2 + 1, std::min(room.width(), natural), actionHeight };
    }

    void paintButton(QPainter &painter, const QRect &button, const QString &text, bool focused) const
    {
        // The icon is centred in the button the same way the button is centred in its room.
        const QRect icon(
            button.x() + buttonPadding, button.center().y() - actionIconSize / 2 + 1, actionIconSize, actionIconSize);
        if (!actionIcon.isNull()) {
            painter.drawPixmap(icon, actionIcon);
        }
        // The text starts a padding after the icon and ends a padding before the button's right
        // edge. Its width stays at 0 or more when the button was narrowed to a small room.
        const QRect textRect(icon.right() + 1 + buttonPadding, button.y(),
            std::max(0, button.right() - icon.right() - 2 * buttonPadding), button.height());
        painter.setFont(rowFont);
        painter.setPen(rowColor);
        painter.drawText(
            textRect, Qt::AlignLeft | Qt::AlignVCenter, rowMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        if (focused) {
            painter.setPen(QPen(rowColor, 1));
            painter.setBrush(Qt::NoBrush);
            // A 1-pixel pen draws a rect one pixel wider and taller than its size, so the rect is
            // shrunk by one to stay inside the button.
            painter.drawRect(button.adjusted(0, 0, -1, -1));
        }
    }

    // The content of a grid cell of the row whose rect (rule included) is `rect`.
    QRect gridContent(const QRect &rect, int column) const
    {
        // The rect's bottom row is the rule between rows, so it is removed before the cell
        // margins. The last column has margins of its own.
        return rect.adjusted(0, 0, 0, -1).marginsRemoved(cellMargins(column == columnCount - 1));
    }

    // A card's lines: its title at the start and its value at the end, or, for the button, below.
    int cardLineHeight(int column) const
    {
        // An action line stacks the title, half a line spacing and the button. Any other line is
        // as tall as the taller of its title and value fonts.
        const int content = isAction(column) ? cardHeaderMetrics.height() + cardLineSpacing / 2 + actionHeight
                                             : std::max(cardHeaderMetrics.height(), rowMetrics.height());
        return content + cardLinePadding.top() + cardLinePadding.bottom();
    }

    int stripHeight() const { return cardTitleMetrics.height() + 2 * stripPadding; }

    // A card with the gap below it.
    int cardItemHeight() const
    {
        int lines = 0;
        for (int column = 0; column < columnCount; ++column) {
            lines += cardLineHeight(column);
        }
        // One pixel of outline above and below, the shadow and the gap are the parts cardInside
        // removes. What remains holds exactly the strip, the body padding twice and the lines.
        return 1 + stripHeight() + 2 * cardBodyPadding + lines + 1 + cardShadow + cardGap;
    }

    QRect cardInside(const QRect &item) const
    {
        // The gap is dropped first, then one pixel of outline on each side and the shadow on the
        // right and bottom.
        return QRect(item.x(), item.y(), item.width(), item.height() - cardGap)
            .adjusted(1, 1, -(1 + cardShadow), -(1 + cardShadow));
    }

    QRect cardStrip(const QRect &item) const
    {
        const QRect inside = cardInside(item);
        return { inside.x(), inside.y(), inside.width(), stripHeight() };
    }

    CardLine cardLine(const QRect &item, int column, const QString &title) const
    {
        const QRect inside = cardInside(item);
        int y = inside.y() + stripHeight() + cardBodyPadding;
        for (int before = 0; before < column; ++before) {
            y += cardLineHeight(before);
        }
        const QRect area = QRect(inside.x(), y, inside.width(), cardLineHeight(column)).marginsRemoved(cardLinePadding);
        const int titleHeight = cardHeaderMetrics.height();
        if (isAction(column)) {
            return { QRect(area.x(), area.y(), area.width(), titleHeight),
                QRect(area.x(), area.y() + titleHeight + cardLineSpacing / 2, area.width(), actionHeight) };
        }
        // A title takes its natural width, at most the whole line. The value gets what is left
        // after a line spacing, never a negative width. On a 300-wide area, a 60-wide title and a
        // spacing of 12 give the value x + 72 and 228 pixels.
        const int titleWidth = std::min(area.width(), cardHeaderMetrics.horizontalAdvance(title));
        const int valueX = area.x() + titleWidth + cardLineSpacing;
        return { QRect(area.x(), area.y(), titleWidth, area.height()),
            QRect(valueX, area.y(), std::max(0, area.right() + 1 - valueX), area.height()) };
    }

    void paintCard(QPainter &painter, const QRect &item) const
    {
        // The gap below the card stays background; only the rest is painted.
        const QRect card(item.x(), item.y(), item.width(), item.height() - cardGap);
        TableLook::paintCard(painter, card, fill, strip, cardStrip(item));
    }
};

namespace {

// Draws the grid's cells: a text, or the button of the action column.
class GridCellPainter : public QStyledItemDelegate
{
public:
    explicit GridCellPainter(ResponsiveModelTable *table)
        : QStyledItemDelegate(table)
        , m_table(table)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ResponsiveModelTable::Look &look = m_table->look();
        // The last column is told apart because its cell margins differ from the others.
        const bool last = index.column() == look.columnCount - 1;
        painter->save();
        // The frame is painted on all but the bottom row, which then takes the rule colour, so
        // every row ends in a 1-pixel rule.
        look.paintCellFrame(*painter, option.rect.adjusted(0, 0, 0, -1), last);
        painter->fillRect(QRect(option.rect.x(), option.rect.bottom(), option.rect.width(), 1),
            QColor::fromRgba(TableLook::lineRuleColor));
        const QRect content = look.gridContent(option.rect, index.column());
        const QString text = index.data().toString();
        if (look.isAction(index.column())) {
            // The outline marks only the current cell, and only while the grid itself has focus; a
            // grid without focus shows none.
            const bool focused = option.state.testFlag(QStyle::State_HasFocus) && m_table->view()->hasFocus();
            look.paintButton(*painter, look.buttonRect(content, text), text, focused);
        } else {
            painter->setFont(look.rowFont);
            painter->setPen(look.rowColor);
            painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter,
                look.rowMetrics.elidedText(text, Qt::ElideRight, content.width()));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Width 0, because the stretched header sets the column widths. Every row reports the same
        // height, which the fixed vertical header also uses.
        return { 0, m_table->look().gridRowHeight() };
    }

private:
    ResponsiveModelTable *m_table;
};

// The grid's header: the column titles in cells like the body's, and a rule below them.
class GridHeader : public QHeaderView
{
public:
    explicit GridHeader(ResponsiveModelTable *table)
        : QHeaderView(Qt::Horizontal)
        , m_table(table)
    { }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        const ResponsiveModelTable::Look &look = m_table->look();
        const bool last = logicalIndex == look.columnCount - 1;
        painter->save();
        look.paintCellFrame(*painter, rect.adjusted(0, 0, 0, -1), last);
        // Below the titles the rule takes the strip colour, not the rows' rule colour.
        painter->fillRect(QRect(rect.x(), rect.bottom(), rect.width(), 1), look.strip);
        const QRect content = look.gridContent(rect, logicalIndex);
        painter->setFont(look.headerFont);
        painter->setPen(look.headerColor);
        // Without a model there is no title, and only the empty cell frame is drawn.
        const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        painter->drawText(content, Qt::AlignLeft | Qt::AlignVCenter,
            look.headerMetrics.elidedText(title, Qt::ElideRight, content.width()));
        painter->restore();
    }

private:
    ResponsiveModelTable *m_table;
};

// The rows as the card list sees them: one column, the one that titles a card. A list view's
// accessible items are named by the first column whatever column the list shows.
class CardTitles : public QIdentityProxyModel
{
public:
    CardTitles(QAbstractItemModel *source, int titleColumn, QObject *parent)
        : QIdentityProxyModel(parent)
        , m_titleColumn(titleColumn)
    {
        setSourceModel(source);
    }

    // Flat: only the root has rows, and it has one column, so the list shows one item per source
    // row.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Every role of any valid index comes from the title column of the same source row, so
        // both the display text and the accessible name come from that column.
        return index.isValid() ? sourceModel()->index(index.row(), m_titleColumn).data(role) : QVariant();
    }

private:
    int m_titleColumn;
};

// Draws a row as a card: the title column's text in its strip, then a line per column.
class CardPainter : public QStyledItemDelegate
{
public:
    explicit CardPainter(ResponsiveModelTable *table)
        : QStyledItemDelegate(table)
        , m_table(table)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ResponsiveModelTable::Look &look = m_table->look();
        // Values come from the table's model, not from the one-column proxy the list shows. The
        // proxy keeps row numbers, so index.row() is the source row.
        const QAbstractItemModel *model = m_table->model();
        painter->save();
        look.paintCard(*painter, option.rect);
        const QRect strip
            = look.cardStrip(option.rect).adjusted(stripPadding, stripPadding, -stripPadding, -stripPadding);
        painter->setFont(look.cardTitleFont);
        painter->setPen(look.cardTitleColor);
        painter->drawText(strip, Qt::AlignLeft | Qt::AlignVCenter,
            look.cardTitleMetrics.elidedText(model->index(index.row(), look.options.cardTitleColumn).data().toString(),
                Qt::ElideRight, strip.width()));
        // Every column, the title column included, gets a line below the strip.
        for (int column = 0; column < look.columnCount; ++column) {
            const QString title = model->headerData(column, Qt::Horizontal).toString();
            const QString value = model->index(index.row(), column).data().toString();
            const ResponsiveModelTable::Look::CardLine line = look.cardLine(option.rect, column, title);
            painter->setFont(look.cardHeaderFont);
            painter->setPen(look.cardHeaderColor);
            // A title is cut only when it is wider than the whole line.
            painter->drawText(line.title.adjusted(0, 0, cardLineSpacing, 0), Qt::AlignLeft | Qt::AlignVCenter,
                look.cardHeaderMetrics.horizontalAdvance(title) <= line.title.width()
                    ? title
                    : look.cardHeaderMetrics.elidedText(title, Qt::ElideRight, line.title.width()));
            // Values are right-aligned to the end of the line, opposite their titles, while the
            // button starts at the line's left.
            if (look.isAction(column)) {
                // As in the grid, the outline marks only the current card, and only while the list
                // has focus.
                const bool focused = option.state.testFlag(QStyle::State_HasFocus) && m_table->view()->hasFocus();
                look.paintButton(*painter, look.buttonRect(line.value, value), value, focused);
            } else {
                painter->setFont(look.rowFont);
                painter->setPen(look.rowColor);
                painter->drawText(line.value, Qt::AlignRight | Qt::AlignVCenter,
                    look.rowMetrics.elidedText(value, Qt::ElideRight, line.value.width()));
            }
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // All cards are equally tall, which lets the list use uniform item sizes.
        return { 0, m_table->look().cardItemHeight() };
    }

private:
    ResponsiveModelTable *m_table;
};

// What both views share: no selection, no editing, no scrolling of their own, the page's
// background around what they draw, and Tab leaving them as it leaves any other control (the
// arrows move from row to row): thousands of cells are no place to be kept in.
void prepareView(QAbstractItemView *view, const QString &objectName, const QString &accessibleName)
{
    view->setObjectName(objectName);
    view->setAccessibleName(accessibleName);
    view->setTabKeyNavigation(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    // Each view's height is fixed to its content, so the views have nothing to scroll; an
    // enclosing scroll area does the scrolling.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tracking delivers moves without a pressed button to the viewport, where eventFilter sets the
    // hand cursor over buttons.
    view->setMouseTracking(true);
    view->setAutoFillBackground(false);
    view->viewport()->setAutoFillBackground(false);
}

} // namespace

// The views start without a parent and become the table's children through its layout.
ResponsiveModelTable::ResponsiveModelTable(QAbstractItemModel *model, Options options, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_options(std::move(options))
    , m_grid(new QTableView)
    , m_cards(new QListView)
{
    prepareView(m_grid, QStringLiteral("tableGrid"), m_options.accessibleName);
    m_grid->setHorizontalHeader(new GridHeader(this));
    m_grid->setModel(model);
    m_grid->setItemDelegate(new GridCellPainter(this));
    m_grid->setShowGrid(false);
    m_grid->setWordWrap(false);
    // Row numbers are hidden. A fixed vertical header gives every row the default section size
    // that applyTheme sets.
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setMinimumSectionSize(0);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *header = m_grid->horizontalHeader();
    // Columns share the width equally. Their titles do not react to clicks, so the header cannot
    // sort.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setMinimumSectionSize(0);

    prepareView(m_cards, QStringLiteral("tableCards"), m_options.accessibleName);
    // The list shows the one-column proxy, so its indexes have column 0 and its items are named by
    // the title column.
    m_cards->setModel(new CardTitles(model, m_options.cardTitleColumn, this));
    m_cards->setItemDelegate(new CardPainter(this));
    // Uniform sizes let the list ask for one size hint instead of one per row, which the equal
    // card heights allow.
    m_cards->setUniformItemSizes(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid);
    layout->addWidget(m_cards);

    // Keys arrive at the view and mouse events at its viewport, so both are filtered. Each view
    // has its own current index, and only a change in the shown one scrolls it into sight.
    for (QAbstractItemView *view :
        { static_cast<QAbstractItemView *>(m_grid), static_cast<QAbstractItemView *>(m_cards) }) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, view](const QModelIndex &current) {
                if (view == this->view()) {
                    keepInSight(current);
                }
            });
    }
    // Each of these signals refits the heights to the row count. An elided cell text never changes
    // a row's height.
    connect(model, &QAbstractItemModel::modelReset, this, &ResponsiveModelTable::fitHeight);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ResponsiveModelTable::fitHeight);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ResponsiveModelTable::fitHeight);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ResponsiveModelTable::fitHeight);

    // Crossing the breakpoint switches the view. A theme change builds a new Look and updates
    // every size that depends on its fonts.
    auto *watcher = new WindowWidthWatcher(this);
    connect(watcher, &WindowWidthWatcher::windowResized, this, &ResponsiveModelTable::followWindowWidth);
    connect(&theme(), &ColorNotifire::changed, this, &ResponsiveModelTable::applyTheme);
    // applyTheme runs first because it creates the Look that fitHeight and the painters read.
    applyTheme();
    followWindowWidth();
}

ResponsiveModelTable::~ResponsiveModelTable() = default;

bool ResponsiveModelTable::isWideLayout() const
{
    // isHidden reads the explicit hidden flag, so the answer holds before the table is shown and
    // while an ancestor is hidden.
    return !m_grid->isHidden();
}

QAbstractItemView *ResponsiveModelTable::view() const
{
    if (isWideLayout()) {
        return m_grid;
    }
    return m_cards;
}

void ResponsiveModelTable::followWindowWidth()
{
    // A window exactly as wide as the breakpoint gets the grid: with 768, a width of 768 shows the
    // grid and 767 the cards. The two calls leave exactly one view not hidden.
    const bool wide = WindowWidthWatcher::windowWidthOf(this) >= m_options.breakpoint;
    m_grid->setVisible(wide);
    m_cards->setVisible(!wide);
}

void ResponsiveModelTable::applyTheme()
{
    // The new Look takes the theme's current colours and fonts and the model's column count at
    // this moment.
    m_look = std::make_unique<Look>(m_options, m_model->columnCount());
    // The rows and the header take their new heights before fitHeight sums them.
    m_grid->verticalHeader()->setDefaultSectionSize(m_look->gridRowHeight());
    m_grid->horizontalHeader()->setFixedHeight(m_look->gridHeaderHeight());
    fitHeight();
    // The card list lays its items out again only when asked: new sizes must reach it.
    m_cards->doItemsLayout();
    // New colours need a repaint even where no size changed.
    m_grid->viewport()->update();
    m_grid->horizontalHeader()->viewport()->update();
    m_cards->viewport()->update();
}

void ResponsiveModelTable::fitHeight()
{
    const int rows = m_model->rowCount();
    // The grid is its header plus its rows, and the list is its cards with their gaps. Three rows
    // with a header of 37 and rows of 39 make the grid 37 + 3 * 39 = 154 pixels tall.
    m_grid->setFixedHeight(m_look->gridHeaderHeight() + rows * m_look->gridRowHeight());
    m_cards->setFixedHeight(rows * m_look->cardItemHeight());
}

QRect ResponsiveModelTable::actionRect(int row) const
{
    const int column = m_options.actionColumn;
    // An empty rect contains no point, so every hit test on a row without a button fails.
    if (column < 0 || row < 0 || row >= m_model->rowCount()) {
        return {};
    }
    const QString text = m_model->index(row, column).data().toString();
    if (isWideLayout()) {
        // Both branches give rects in the shown view's viewport coordinates, as visualRect returns
        // them.
        const QRect cell = m_grid->visualRect(m_model->index(row, column));
        return m_look->buttonRect(m_look->gridContent(cell, column), text);
    }
    // Cards are looked up through the proxy, whose row matches the model's.
    const QRect item = m_cards->visualRect(m_cards->model()->index(row, 0));
    const QString title = m_model->headerData(column, Qt::Horizontal).toString();
    return m_look->buttonRect(m_look->cardLine(item, column, title).value, text);
}

bool ResponsiveModelTable::eventFilter(QObject *watched, QEvent *event)
{
    // Only the shown view is handled; events of the hidden one pass straight through.
    QAbstractItemView *shown = view();
    // Mouse events are never consumed, so the view still moves its current index on a click.
    if (watched == shown->viewport()) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
            // Away from any row, indexAt gives row -1, and actionRect returns an empty rect.
            const bool onButton = actionRect(shown->indexAt(position).row()).contains(position);
            if (onButton) {
                shown->viewport()->setCursor(Qt::PointingHandCursor);
            } else {
                shown->viewport()->unsetCursor();
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const int row = shown->indexAt(mouse->position().toPoint()).row();
            const bool onButton
                = mouse->button() == Qt::LeftButton && actionRect(row).contains(mouse->position().toPoint());
            // A press remembers its row only when it is a left press on that row's button.
            m_pressedRow = onButton ? row : -1;
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const int row = shown->indexAt(mouse->position().toPoint()).row();
            // The action fires only when a left press and its release both land on the same row's
            // button. Releasing off the button cancels it.
            const bool tapped = mouse->button() == Qt::LeftButton && row >= 0 && row == m_pressedRow
                && actionRect(row).contains(mouse->position().toPoint());
            // The press is forgotten on every release, whatever the mouse button.
            m_pressedRow = -1;
            if (tapped) {
                Q_EMIT actionTriggered(row);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }
    // With a button column, Enter, Return or Space on a current row trigger its action and are
    // consumed, so the view does not act on them as well.
    if (watched == shown && event->type() == QEvent::KeyPress && m_options.actionColumn >= 0) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex current = shown->currentIndex();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && current.isValid()) {
            Q_EMIT actionTriggered(current.row());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ResponsiveModelTable::keepInSight(const QModelIndex &current)
{
    if (!current.isValid()) {
        return;
    }
    QAbstractItemView *shown = view();
    // Uses the innermost ancestor scroll area whose content widget holds this table. An area whose
    // widget is unset or does not hold the table is passed over.
    for (QWidget *parent = parentWidget(); parent; parent = parent->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(parent);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this)) {
            continue;
        }
        const QRect rect = shown->visualRect(current);
        // The item's centre is mapped from the viewport into the area's content widget, whose
        // coordinates ensureVisible expects.
        const QPoint centre = shown->viewport()->mapTo(area->widget(), rect.center());
        // Margins of half the item, plus a padding in height, bring the whole item into sight with
        // a little room above and below.
        area->ensureVisible(centre.x(), centre.y(), rect.width() / 2, rect.height() / 2 + cellPadding);
        return;
    }
}
