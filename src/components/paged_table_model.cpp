/*
 * Pages a subclass's full row set. rowCount and data turn view rows into absolute rows by adding
 * firstRowOfPage. Every paging change is wrapped in a full model reset and followed by
 * pagingChanged.
 */
#include "components/paged_table_model.h"

#include "helpers/cell_text.h"

#include <algorithm>

void PagedTableModel::setRowsPerPage(int rowsPerPage)
{
    if (rowsPerPage < 1 || rowsPerPage == m_rowsPerPage) {
        return;
    }
    beginResetModel();
    const int firstRow = firstRowOfPage();
    m_rowsPerPage = rowsPerPage;
    // For example, at 10 rows per page on page 3 (first row 30), a change to 25 gives 30 / 25 =
    // page 1. That page shows rows 25 to 49, so row 30 stays in view.
    m_page = std::min(firstRow / m_rowsPerPage, pageCount() - 1);
    endResetModel();
    Q_EMIT pagingChanged();
}

int PagedTableModel::pageCount() const
{
    // Ceiling division: 45 rows at 10 per page give (45 + 9) / 10 = 5 pages.
    return std::max(1, (totalRowCount() + m_rowsPerPage - 1) / m_rowsPerPage);
}

void PagedTableModel::setPage(int page)
{
    page = std::clamp(page, 0, pageCount() - 1);
    if (page == m_page) {
        return;
    }
    beginResetModel();
    m_page = page;
    endResetModel();
    Q_EMIT pagingChanged();
}

int PagedTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid()) {
        return 0;
    }
    // The last page can be partial: 45 rows on page 4 give 45 - 40 = 5 rows.
    return std::clamp(totalRowCount() - firstRowOfPage(), 0, m_rowsPerPage);
}

QVariant PagedTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return cellText(valueAt(firstRowOfPage() + index.row(), index.column()));
    }
    return {};
}

void PagedTableModel::beginRowsChange()
{
    beginResetModel();
}

void PagedTableModel::endRowsChange(PagePolicy policy)
{
    m_page = policy == PagePolicy::First ? 0 : std::min(m_page, pageCount() - 1);
    endResetModel();
    Q_EMIT pagingChanged();
}
