/*
 * Wraps a PagedTableModel in a QTableView, with a footer holding the rows-per-page choice, the
 * range text and the previous and next buttons. The model's pagingChanged drives updatePaging,
 * which refreshes the footer and the table's fixed height. Model resets, layout, data and header
 * changes and viewport resizes drive fitColumns, which sizes columns to their content and spreads
 * the leftover width. fitColumns calls fitHeight whenever the need to scroll sideways flips,
 * because the height reserves room for the scroll bar. Colours come from the app context's
 * ColorNotifire and are reapplied on its changed signal.
 */
#include "components/paginated_table.h"

#include "components/dropdown_behavior.h"
#include "components/paged_table_model.h"
#include "components/plain_label.h"
#include "components/spread_wrap_layout.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Also the default vertical section size, so fitHeight can work out the table's height from a row
// count alone.
constexpr int rowHeight = 40;
constexpr int minimumColumnWidth = 80;

// An arrow-only tool button with no text, so its name serves as both accessible name and tooltip.
QToolButton *pageButton(const QString &objectName, const QString &name, Qt::ArrowType arrow)
{
    auto *button = new QToolButton;
    button->setObjectName(objectName);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Widgets that stay side by side on one line of the footer.
QWidget *footerGroup(const QList<QWidget *> &widgets)
{
    auto *group = new QWidget;
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (QWidget *widget : widgets) {
        row->addWidget(widget);
    }
    return group;
}

} // namespace

PaginatedTable::PaginatedTable(PagedTableModel *model, const QList<int> &rowsPerPageChoices, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_view(new QTableView)
    , m_rowsPerPageLabel(plainLabel(trEn(QStringLiteral("Sayfa başına satır:"), QStringLiteral("Rows per page:"))))
    , m_rowsPerPage(new QComboBox)
    , m_range(plainLabel({}))
    , m_previous(pageButton(QStringLiteral("previousPageButton"),
          trEn(QStringLiteral("Önceki sayfa"), QStringLiteral("Previous page")), Qt::LeftArrow))
    , m_next(pageButton(QStringLiteral("nextPageButton"),
          trEn(QStringLiteral("Sonraki sayfa"), QStringLiteral("Next page")), Qt::RightArrow))
{
    m_view->setObjectName(QStringLiteral("tableView"));
    StyleSheet::makeInnerPiecesStylable(m_view);
    m_view->setModel(model);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the page's controls below, as from any other control; the arrows move within.
    m_view->setTabKeyNavigation(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // There is no vertical scroll bar because fitHeight makes the view tall enough for the page's
    // rows.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView *header = m_view->horizontalHeader();
    // Fixed section sizes, because fitColumns sets every width itself and would override any width
    // the user dragged.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(minimumColumnWidth);
    // A click only emits headerClicked. The view never sorts; the owner reorders the model and
    // calls setSortIndicator.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header is 8 pixels taller than a row. fitHeight reads the header's actual height rather
    // than this number.
    header->setFixedHeight(rowHeight + 8);
    connect(header, &QHeaderView::sectionClicked, this, &PaginatedTable::headerClicked);

    m_rowsPerPage->setObjectName(QStringLiteral("rowsPerPage"));
    StyleSheet::makeInnerPiecesStylable(m_rowsPerPage);
    DropdownBehavior::leaveWheelToPage(m_rowsPerPage);
    // The combo box takes the label's text as its accessible name, so assistive tools announce
    // what it chooses.
    m_rowsPerPage->setAccessibleName(m_rowsPerPageLabel->text());
    m_rowsPerPageLabel->setBuddy(m_rowsPerPage);
    for (const int choice : rowsPerPageChoices) {
        m_rowsPerPage->addItem(QString::number(choice), choice);
    }
    // If the model's rows per page is not among the choices, findData returns -1 and the first
    // choice shows. This happens before the connection below, so this first selection does not
    // call setRowsPerPage.
    m_rowsPerPage->setCurrentIndex(std::max(0, m_rowsPerPage->findData(model->rowsPerPage())));
    // Choosing a count calls setRowsPerPage, whose pagingChanged comes back to updatePaging.
    connect(m_rowsPerPage, &QComboBox::currentIndexChanged, this,
        [this] { m_model->setRowsPerPage(m_rowsPerPage->currentData().toInt()); });
    m_range->setObjectName(QStringLiteral("pageRange"));
    // setPage clamps, so a click past either end changes nothing; updatePaging also disables the
    // button there.
    connect(m_previous, &QToolButton::clicked, this, [this] { m_model->setPage(m_model->page() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_model->setPage(m_model->page() + 1); });
    connect(model, &PagedTableModel::pagingChanged, this, &PaginatedTable::updatePaging);

    // The rows-per-page choice and the page range with its buttons; on a narrow window the range
    // moves under the choice rather than pushing the table wider than the window.
    auto *footer = new QWidget;
    auto *footerLayout = new SpreadWrapLayout(footer, 28, 4);
    footerLayout->setContentsMargins(8, 4, 8, 4);
    footerLayout->addWidget(footerGroup({ m_rowsPerPageLabel, m_rowsPerPage }));
    footerLayout->addWidget(footerGroup({ m_range, m_previous, m_next }));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(footer);

    // Columns are as wide as their texts and share what room is left, so that a narrow window
    // scrolls the table sideways instead of cutting the times short.
    m_view->viewport()->installEventFilter(this);
    // Every change that can alter header or cell widths refits the columns.
    connect(model, &QAbstractItemModel::modelReset, this, &PaginatedTable::fitColumns);
    connect(model, &QAbstractItemModel::layoutChanged, this, &PaginatedTable::fitColumns);
    connect(model, &QAbstractItemModel::dataChanged, this, &PaginatedTable::fitColumns);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &PaginatedTable::fitColumns);

    // Fills the range text, button states and height before any pagingChanged arrives.
    updatePaging();
    applyTheme();
    // With no app context, the table does not follow theme changes, and applyTheme above has
    // already returned early.
    if (AppContext *context = AppContext::instance()) {
        connect(&context->colorNotifire(), &ColorNotifire::changed, this, &PaginatedTable::applyTheme);
    }
}

void PaginatedTable::setSortIndicator(int column, bool ascending)
{
    m_view->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

bool PaginatedTable::eventFilter(QObject *watched, QEvent *event)
{
    // Only viewport resizes matter, since the columns share the viewport's width. The event is
    // always passed on, never consumed.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
    }
    return QWidget::eventFilter(watched, event);
}

void PaginatedTable::fitColumns()
{
    QHeaderView *header = m_view->horizontalHeader();
    const int columns = m_model->columnCount(QModelIndex());
    if (columns <= 0) {
        return;
    }
    QList<int> widths;
    int wanted = 0;
    for (int column = 0; column < columns; ++column) {
        // The cast reaches sizeHintForColumn through QAbstractItemView, where it is public. The
        // call is virtual, so QTableView's version still runs. Each width is the largest of the
        // minimum, the header hint and the cell hint.
        const int width = std::max({ minimumColumnWidth, header->sectionSizeHint(column),
            static_cast<const QAbstractItemView *>(m_view)->sizeHintForColumn(column) });
        widths.append(width);
        wanted += width;
    }
    const int room = m_view->viewport()->width();
    const bool scrollsSideways = wanted > room;
    // The height is refit only when the sideways state flips, because fitHeight adds the scroll
    // bar's height only while the table scrolls sideways.
    if (scrollsSideways != m_scrollsSideways) {
        m_scrollsSideways = scrollsSideways;
        fitHeight();
    }
    // When the columns want more room than the viewport has, spare is 0 and each column keeps its
    // wanted width, so the view scrolls sideways.
    const int spare = std::max(0, room - wanted);
    for (int column = 0; column < columns; ++column) {
        // The last column takes what the division leaves over, so the sections end at the edge.
        const int share = column + 1 < columns ? spare / columns : spare - (columns - 1) * (spare / columns);
        header->resizeSection(column, widths.at(column) + share);
    }
}

void PaginatedTable::updatePaging()
{
    const int total = m_model->totalRowCount();
    // An empty table reads 0–0 of 0 rather than 1–0.
    const int first = total == 0 ? 0 : m_model->firstRowOfPage() + 1;
    // For example, 45 rows at 10 per page on page 4 give first 41 and last 40 + 5 = 45.
    const int last = m_model->firstRowOfPage() + m_model->rowCount();
    m_range->setText(trEn(QStringLiteral("%1–%2 / %3"), QStringLiteral("%1–%2 of %3")).arg(first).arg(last).arg(total));
    m_previous->setEnabled(m_model->page() > 0);
    m_next->setEnabled(m_model->page() + 1 < m_model->pageCount());
    const int index = m_rowsPerPage->findData(m_model->rowsPerPage());
    // The combo box moves only when the model's count is among the choices and differs from the
    // current one. The currentIndexChanged this fires calls setRowsPerPage with the model's own
    // value, which returns at once, so there is no loop.
    if (index >= 0 && index != m_rowsPerPage->currentIndex()) {
        m_rowsPerPage->setCurrentIndex(index);
    }
    fitHeight();
}

void PaginatedTable::fitHeight()
{
    // The table is as tall as a full page, so the page buttons stay where they are; a sideways
    // scroll bar gets room of its own below the last row rather than covering it.
    const int total = m_model->totalRowCount();
    // The height covers the smaller of rowsPerPage and the total, but at least one row. For
    // example, 45 rows at 10 per page stay 10 rows tall on a last page of 5; 3 rows give 3 rows
    // tall; an empty table gives 1.
    const int rows = std::max(1, std::min(m_model->rowsPerPage(), std::max(total, 1)));
    const int scrollBar = m_scrollsSideways ? m_view->horizontalScrollBar()->sizeHint().height() : 0;
    // The header, the rows, the scroll bar when there is one, and the frame at top and bottom.
    m_view->setFixedHeight(
        m_view->horizontalHeader()->height() + rows * rowHeight + scrollBar + 2 * m_view->frameWidth());
}

void PaginatedTable::applyTheme()
{
    AppContext *context = AppContext::instance();
    if (!context) {
        return;
    }
    const ColorNotifire &colors = context->colorNotifire();
    const QString text = StyleSheet::color(colors.textcolore());
    const QString background = StyleSheet::color(colors.containcolore1());
    const QString line = StyleSheet::color(colors.textcolore2());
    // %1 is the background, %2 the text and %3 the line colour, shared by the table, the header
    // sections and each item's bottom rule.
    m_view->setStyleSheet(QStringLiteral("QTableView { background: %1; color: %2; border: 1px solid %3; }"
                                         "QHeaderView::section { background: %1; color: %2; font-weight: bold;"
                                         " border: none; border-bottom: 1px solid %3; padding: 0 8px; }"
                                         "QTableView::item { border-bottom: 1px solid %3; padding: 0 8px; }")
                              .arg(background, text, line));
    // The two labels get the theme's text colour through their own style sheets.
    for (QLabel *label : { m_rowsPerPageLabel, m_range }) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(text));
    }
    m_view->horizontalScrollBar()->setStyleSheet(StyleSheet::thinScrollBar(colors.textcolore2()));
    // fitHeight runs again after the scroll bar's style sheet is replaced, because it reads the
    // scroll bar's size hint.
    fitHeight();
    // The choice, the page arrows and the sort arrow in the theme's colours, readable in dark mode.
    // The arrow is the sheet's own, on the choice's background: the toolkit's would be a square grey
    // button over the rounded frame's right corners.
    m_rowsPerPage->setStyleSheet(
        QStringLiteral("QComboBox { color: %1; background: %2; border: 1px solid %5; border-radius: 4px;"
                       " padding: 2px 8px; }"
                       "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right;"
                       " width: 16px; border: none; background: transparent; }"
                       "QComboBox::down-arrow { image: url(%4); width: 10px; height: 10px; }"
                       "QComboBox QAbstractItemView { color: %1; background: %2; selection-background-color: %3; }")
            .arg(text, background, line,
                colors.isDarkMode() ? QStringLiteral(":/assets/dropdown_arrow_white.svg")
                                    : QStringLiteral(":/assets/dropdown_arrow_black.svg"),
                StyleSheet::color(QColor::fromRgba(AppColors::fieldFrame)))
        + StyleSheet::focusFrame(QStringLiteral("QComboBox"), colors.focusRing(), QMargins(7, 1, 7, 1)));
    // The header and the page buttons take their text and arrow colours from the palette. The
    // disabled group gets the secondary colour, so a page button at either end looks unavailable.
    for (QWidget *widget : { static_cast<QWidget *>(m_view->horizontalHeader()), static_cast<QWidget *>(m_previous),
             static_cast<QWidget *>(m_next) }) {
        QPalette palette = widget->palette();
        for (const QPalette::ColorRole role : { QPalette::WindowText, QPalette::ButtonText, QPalette::Text }) {
            palette.setColor(QPalette::Active, role, colors.textcolore());
            palette.setColor(QPalette::Inactive, role, colors.textcolore());
            palette.setColor(QPalette::Disabled, role, colors.textcolore2());
        }
        widget->setPalette(palette);
    }
}
