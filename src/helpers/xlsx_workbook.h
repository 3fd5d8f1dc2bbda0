#pragma once

#include "helpers/xlsx_sheet.h"

#include <QString>

#include <xlsxwriter.h>

#include <memory>
#include <optional>
#include <vector>

// How a cell looks. Colours are 0xRRGGBB.
struct XlsxStyle
{
    enum class Horizontal { Default, Left, Centre };

    bool bold = false;
    std::optional<quint32> fontColor;
    std::optional<quint32> fill;
    Horizontal horizontal = Horizontal::Default;
    bool middle = false;
    bool thinBorder = false;
};

// One Office Open XML workbook being built in memory. Nothing touches the disk until close() writes
// the whole file; a workbook dropped without close() leaves no file behind.
class XlsxWorkbook
{
public:
    explicit XlsxWorkbook(const QString &filePath);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // False when the library could not even start a workbook (out of memory).
    bool isOpen() const { return m_workbook != nullptr; }

    // A new sheet after the existing ones; nullptr when the name is refused. Owned by the workbook.
    XlsxSheet *addSheet(const QString &name);

    // Every style uses Calibri 11. Owned by the workbook.
    lxw_format *addFormat(const XlsxStyle &style);

    // Writes the file; the workbook cannot be used afterwards, whatever the outcome.
    lxw_error close();

private:
    lxw_workbook *m_workbook = nullptr;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
};
