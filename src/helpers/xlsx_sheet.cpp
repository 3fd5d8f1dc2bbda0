/*
 * Writes cells into one libxlsxwriter worksheet using 1-based rows and columns. Every write first
 * passes place(), which checks the bounds and keeps the first failure; check() does the same for
 * errors the library returns. Text and number writes record their widths per column for
 * fitColumnWidths. Merges are recorded per row so that an overlapping merge can be refused.
 */
#include "helpers/xlsx_sheet.h"

#include "extension/number_text.h"
#include "helpers/tools.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// This is the width a column has when none is set; fitColumnWidths leaves columns alone that would
// come out narrower.
constexpr double defaultColumnWidth = 8.43;
// A number in a column of the default "General" look is shown with at most this many characters.
constexpr qsizetype widestNumberShown = 11;
constexpr double widestColumn = 255;

// std::to_chars writes the shortest text that reads back as the same value. For example, 0.1 takes
// 3 characters, while 1/3 takes 18 and is capped at 11.
qsizetype numberCharacters(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::min<qsizetype>(result.ptr - buffer, widestNumberShown);
}

} // namespace

XlsxSheet::XlsxSheet(lxw_worksheet *worksheet, const QString &name)
    : m_worksheet(worksheet)
    , m_name(name)
{ }

bool XlsxSheet::place(qint64 row, qint64 column)
{
    // An earlier failure is kept, and every later write stops here. The row is checked before the
    // column, so a cell out on both counts reports RowLimit.
    if (failed()) {
        return false;
    }
    if (row < 1 || row > maxRow) {
        m_failure = XlsxFailure { XlsxFailure::Kind::RowLimit, row, column, LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE };
        return false;
    }
    if (column < 1 || column > maxColumn) {
        m_failure = XlsxFailure { XlsxFailure::Kind::ColumnLimit, row, column, LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE };
        return false;
    }
    return true;
}

void XlsxSheet::check(lxw_error error)
{
    // Only the first error is kept; later ones are dropped.
    if (error != LXW_NO_ERROR && !failed()) {
        m_failure = XlsxFailure { XlsxFailure::Kind::Library, 0, 0, error };
    }
}

void XlsxSheet::noteWidth(qint64 column, qsizetype characters)
{
    // The vector is indexed by the 1-based column itself, so slot 0 stays unused. It grows
    // zero-filled as needed.
    if (std::size_t(column) >= m_widestText.size()) {
        m_widestText.resize(std::size_t(column) + 1, 0);
    }
    m_widestText[std::size_t(column)] = std::max(m_widestText[std::size_t(column)], characters);
}

void XlsxSheet::writeText(qint64 row, qint64 column, const QString &text, lxw_format *format)
{
    if (!place(row, column)) {
        return;
    }
    // The cut text is both written and measured, so a width never counts characters that were
    // dropped.
    const QString cut = Tools::shortened(text, maxTextLength);
    check(worksheet_write_string(
        m_worksheet, lxw_row_t(row - 1), lxw_col_t(column - 1), cut.toUtf8().constData(), format));
    noteWidth(column, cut.size());
    ++m_cellCount;
}

void XlsxSheet::writeNumber(qint64 row, qint64 column, double value, lxw_format *format)
{
    // The value goes through writeText, so placing, counting and width follow the text path.
    if (!std::isfinite(value)) {
        writeText(row, column, formatReal(value), format);
        return;
    }
    if (!place(row, column)) {
        return;
    }
    check(worksheet_write_number(m_worksheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value, format));
    noteWidth(column, numberCharacters(value));
    ++m_cellCount;
}

void XlsxSheet::mergeText(
    qint64 firstRow, qint64 firstColumn, qint64 lastRow, qint64 lastColumn, const QString &text, lxw_format *format)
{
    // Both corners must lie inside the sheet. They may be given in any order and are sorted below.
    if (!place(firstRow, firstColumn) || !place(lastRow, lastColumn)) {
        return;
    }
    const Range range { std::min(firstRow, lastRow), std::min(firstColumn, lastColumn), std::max(firstRow, lastRow),
        std::max(firstColumn, lastColumn) };
    for (qint64 row = range.firstRow; row <= range.lastRow; ++row) {
        const auto merged = m_mergedByRow.constFind(row);
        if (merged == m_mergedByRow.cend()) {
            continue;
        }
        for (const Range &other : *merged) {
            // A merged range overlaps this one when they share a row and their column spans
            // intersect. For example, B2:C3 and C3:D4 meet in C3. The new merge is then dropped
            // without recording a failure.
            if (other.firstColumn <= range.lastColumn && range.firstColumn <= other.lastColumn) {
                return;
            }
        }
    }
    for (qint64 row = range.firstRow; row <= range.lastRow; ++row) {
        // The range is listed under each row it covers, so a later check only looks at the rows it
        // spans.
        m_mergedByRow[row].append(range);
    }
    check(worksheet_merge_range(m_worksheet, lxw_row_t(range.firstRow - 1), lxw_col_t(range.firstColumn - 1),
        lxw_row_t(range.lastRow - 1), lxw_col_t(range.lastColumn - 1),
        Tools::shortened(text, maxTextLength).toUtf8().constData(), format));
    ++m_cellCount;
}

void XlsxSheet::setRowHeight(qint64 row, double height)
{
    // Column 1 only lets place() check the row.
    if (place(row, 1)) {
        check(worksheet_set_row(m_worksheet, lxw_row_t(row - 1), height, nullptr));
    }
}

void XlsxSheet::setColumnWidth(qint64 column, double width)
{
    if (place(1, column)) {
        check(worksheet_set_column(m_worksheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr));
    }
}

void XlsxSheet::fitColumnWidths(qint64 firstColumn)
{
    for (std::size_t column = std::size_t(std::max<qint64>(firstColumn, 1)); column < m_widestText.size(); ++column) {
        // Calibri 11: about 1.1 width units per character, plus a margin on both sides.
        const double width = std::min(widestColumn, double(m_widestText[column]) * 1.1 + 2);
        if (m_widestText[column] > 0 && width > defaultColumnWidth) {
            setColumnWidth(qint64(column), width);
        }
    }
}
