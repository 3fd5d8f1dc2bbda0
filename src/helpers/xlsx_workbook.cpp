#include "helpers/xlsx_workbook.h"

XlsxWorkbook::XlsxWorkbook(const QString &filePath)
    : m_workbook(workbook_new(filePath.toUtf8().constData()))
{ }

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_workbook) {
        lxw_workbook_free(m_workbook);
    }
}

XlsxSheet *XlsxWorkbook::addSheet(const QString &name)
{
    if (!m_workbook) {
        return nullptr;
    }
    const QByteArray utf8 = name.toUtf8();
    if (workbook_validate_sheet_name(m_workbook, utf8.constData()) != LXW_NO_ERROR) {
        return nullptr;
    }
    lxw_worksheet *worksheet = workbook_add_worksheet(m_workbook, utf8.constData());
    if (!worksheet) {
        return nullptr;
    }
    m_sheets.push_back(std::make_unique<XlsxSheet>(worksheet, name));
    return m_sheets.back().get();
}

lxw_format *XlsxWorkbook::addFormat(const XlsxStyle &style)
{
    if (!m_workbook) {
        return nullptr;
    }
    lxw_format *format = workbook_add_format(m_workbook);
    if (!format) {
        return nullptr;
    }
    format_set_font_name(format, "Calibri");
    format_set_font_size(format, 11);
    if (style.bold) {
        format_set_bold(format);
    }
    if (style.fontColor) {
        format_set_font_color(format, *style.fontColor);
    }
    if (style.fill) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, *style.fill);
    }
    switch (style.horizontal) {
    case XlsxStyle::Horizontal::Left:
        format_set_align(format, LXW_ALIGN_LEFT);
        break;
    case XlsxStyle::Horizontal::Centre:
        format_set_align(format, LXW_ALIGN_CENTER);
        break;
    case XlsxStyle::Horizontal::Default:
        break;
    }
    if (style.middle) {
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    }
    if (style.thinBorder) {
        format_set_border(format, LXW_BORDER_THIN);
    }
    return format;
}

lxw_error XlsxWorkbook::close()
{
    if (!m_workbook) {
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    // The library frees the workbook on every outcome.
    const lxw_error error = workbook_close(m_workbook);
    m_workbook = nullptr;
    return error;
}
