#include "components/paginated_table.h"

#include "components/paged_table_model.h"
#include "components/plain_label.h"
#include "components/style_sheet.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int rowHeight = 40;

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
    m_view->setModel(model);
    m_view->setSelectionMode(QAbstractItemView::NoSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(rowHeight);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setMinimumSectionSize(120);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(rowHeight + 8);
    connect(header, &QHeaderView::sectionClicked, this, &PaginatedTable::headerClicked);

    m_rowsPerPage->setObjectName(QStringLiteral("rowsPerPage"));
    m_rowsPerPage->setAccessibleName(m_rowsPerPageLabel->text());
    m_rowsPerPageLabel->setBuddy(m_rowsPerPage);
    for (const int choice : rowsPerPageChoices) {
        m_rowsPerPage->addItem(QString::number(choice), choice);
    }
    m_rowsPerPage->setCurrentIndex(std::max(0, m_rowsPerPage->findData(model->rowsPerPage())));
    connect(m_rowsPerPage, &QComboBox::currentIndexChanged, this,
        [this] { m_model->setRowsPerPage(m_rowsPerPage->currentData().toInt()); });
    m_range->setObjectName(QStringLiteral("pageRange"));
    connect(m_previous, &QToolButton::clicked, this, [this] { m_model->setPage(m_model->page() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_model->setPage(m_model->page() + 1); });
    connect(model, &PagedTableModel::pagingChanged, this, &PaginatedTable::updatePaging);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(8, 4, 8, 4);
    footer->setSpacing(12);
    footer->addStretch();
    footer->addWidget(m_rowsPerPageLabel);
    footer->addWidget(m_rowsPerPage);
    footer->addSpacing(16);
    footer->addWidget(m_range);
    footer->addWidget(m_previous);
    footer->addWidget(m_next);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addLayout(footer);

    updatePaging();
    applyTheme();
    if (AppContext *context = AppContext::instance()) {
        connect(&context->colorNotifire(), &ColorNotifire::changed, this, &PaginatedTable::applyTheme);
    }
}

void PaginatedTable::setSortIndicator(int column, bool ascending)
{
    m_view->horizontalHeader()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void PaginatedTable::updatePaging()
{
    const int total = m_model->totalRowCount();
    const int first = total == 0 ? 0 : m_model->firstRowOfPage() + 1;
    const int last = m_model->firstRowOfPage() + m_model->rowCount();
    m_range->setText(trEn(QStringLiteral("%1–%2 / %3"), QStringLiteral("%1–%2 of %3")).arg(first).arg(last).arg(total));
    m_previous->setEnabled(m_model->page() > 0);
    m_next->setEnabled(m_model->page() + 1 < m_model->pageCount());
    const int index = m_rowsPerPage->findData(m_model->rowsPerPage());
    if (index >= 0 && index != m_rowsPerPage->currentIndex()) {
        m_rowsPerPage->setCurrentIndex(index);
    }
    // The table is as tall as a full page, so the page buttons stay where they are.
    const int rows = std::max(1, std::min(m_model->rowsPerPage(), std::max(total, 1)));
    m_view->setFixedHeight(m_view->horizontalHeader()->height() + rows * rowHeight + 2 * m_view->frameWidth());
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
    m_view->setStyleSheet(QStringLiteral("QTableView { background: %1; color: %2; border: 1px solid %3; }"
                                         "QHeaderView::section { background: %1; color: %2; font-weight: bold;"
                                         " border: none; border-bottom: 1px solid %3; padding: 0 8px; }"
                                         "QTableView::item { border-bottom: 1px solid %3; padding: 0 8px; }")
                              .arg(background, text, line));
    for (QLabel *label : { m_rowsPerPageLabel, m_range }) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(text));
    }
}
