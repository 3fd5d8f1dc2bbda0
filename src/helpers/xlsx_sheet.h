#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <xlsxwriter.h>

#include <vector>

// Why a sheet stopped taking writes.
struct XlsxFailure
{
    enum class Kind {
        None,
        RowLimit, // a row past the last one a sheet can have
        ColumnLimit, // a column past the last one a sheet can have
        Library, // the library refused the write (see error)
    };

    Kind kind = Kind::None;
    qint64 row = 0;
    qint64 column = 0;
    lxw_error error = LXW_NO_ERROR;
};

// One worksheet, addressed as the spreadsheet shows it: rows from 1, columns from 1 (A = 1).
// The first write that cannot be carried out is kept and every later write is ignored, so a layout
// can write freely and check failed() at its own pace.
class XlsxSheet
{
public:
    static constexpr qint64 maxRow = LXW_ROW_MAX;
    static constexpr qint64 maxColumn = LXW_COL_MAX;
    // The most characters a cell holds. A longer text (a name or description from the logger) is
    // cut to it, ending in "…", rather than costing the whole workbook.
    static constexpr qsizetype maxTextLength = 32'767;

    XlsxSheet(lxw_worksheet *worksheet, const QString &name);

    QString name() const { return m_name; }
    bool failed() const { return m_failure.kind != XlsxFailure::Kind::None; }
    XlsxFailure failure() const { return m_failure; }

    void writeText(qint64 row, qint64 column, const QString &text, lxw_format *format = nullptr);
    // A value that is not finite is written as its text: the file format has no number for it.
    void writeNumber(qint64 row, qint64 column, double value, lxw_format *format = nullptr);

    // Merges the range and puts the text into its first cell; every cell of the range takes the
    // format. A range that overlaps one merged before is left as it is: a cell merged twice makes the
    // file one that spreadsheet programs have to repair.
    void mergeText(qint64 firstRow, qint64 firstColumn, qint64 lastRow, qint64 lastColumn, const QString &text,
        lxw_format *format = nullptr);

    void setRowHeight(qint64 row, double height);
    void setColumnWidth(qint64 column, double width);

    // Widens every column from firstColumn on to fit the longest text or number written into one of
    // its cells outside merged ranges (the library cannot measure the cells itself).
    void fitColumnWidths(qint64 firstColumn);

    // Cells written so far (texts and numbers, merged ranges counted once).
    qint64 cellCount() const { return m_cellCount; }

private:
    struct Range
    {
        qint64 firstRow;
        qint64 firstColumn;
        qint64 lastRow;
        qint64 lastColumn;
    };

    bool place(qint64 row, qint64 column);
    void check(lxw_error error);
    void noteWidth(qint64 column, qsizetype characters);

    lxw_worksheet *m_worksheet;
    QString m_name;
    XlsxFailure m_failure;
    QHash<qint64, QList<Range>> m_mergedByRow;
    std::vector<qsizetype> m_widestText; // characters, by column from 1
    qint64 m_cellCount = 0;
};
