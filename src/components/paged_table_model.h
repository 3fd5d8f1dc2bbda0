#pragma once

#include <QAbstractTableModel>

// A table model that shows one page of its rows at a time. Subclasses hold every row and give the
// cells of a row by its position among all of them; the view sees only the rows of the current page.
class PagedTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual int totalRowCount() const = 0;

    int rowsPerPage() const { return m_rowsPerPage; }
    // Keeps the first row shown on the page it falls on.
    void setRowsPerPage(int rowsPerPage);

    // 0 for the first page.
    int page() const { return m_page; }
    // At least 1, so an empty table still has its (empty) first page.
    int pageCount() const;
    void setPage(int page);
    // The position among all rows of the first row of the current page.
    int firstRowOfPage() const { return m_page * m_rowsPerPage; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // What a change of the rows does to the page: back to the first, or kept within range.
    enum class PagePolicy { First, Keep };

Q_SIGNALS:
    // The page, the rows per page or the number of rows changed.
    void pagingChanged();

protected:
    // The value of one cell, by the row's position among all rows.
    virtual QVariant valueAt(int row, int column) const = 0;

    // Wrap a change of the rows: the view is reset and the page set by the policy.
    void beginRowsChange();
    void endRowsChange(PagePolicy policy);

private:
    int m_rowsPerPage = 10;
    int m_page = 0;
};
