#pragma once

#include <QList>
#include <QWidget>

class PagedTableModel;
class QComboBox;
class QLabel;
class QTableView;
class QToolButton;

// A table that shows one page of a PagedTableModel, with a header whose sections the user taps to
// sort, the sort column and direction shown in it, and under it the rows-per-page choice, the range
// of rows shown and the page buttons. It shows the model; sorting is its owner's business.
class PaginatedTable : public QWidget
{
    Q_OBJECT

public:
    // The model is not taken over and must outlive the table.
    explicit PaginatedTable(
        PagedTableModel *model, const QList<int> &rowsPerPageChoices = { 10, 20, 50, 100 }, QWidget *parent = nullptr);

    QTableView *view() const { return m_view; }
    void setSortIndicator(int column, bool ascending);

Q_SIGNALS:
    void headerClicked(int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();
    void fitHeight();
    void updatePaging();
    void applyTheme();

    PagedTableModel *m_model;
    QTableView *m_view;
    QLabel *m_rowsPerPageLabel;
    QComboBox *m_rowsPerPage;
    QLabel *m_range;
    QToolButton *m_previous;
    QToolButton *m_next;
    bool m_scrollsSideways = false;
};
