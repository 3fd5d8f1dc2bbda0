#include "components/style_sheet.h"

#include "providers/color_notifire.h"

QString StyleSheet::color(const QColor &color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

QString StyleSheet::thinScrollBar(const QColor &handle)
{
    return QStringLiteral("QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }"
                          "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 32px; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"
                          "QScrollBar:horizontal { background: transparent; height: 8px; margin: 2px; }"
                          "QScrollBar::handle:horizontal { background: %1; border-radius: 2px; min-width: 32px; }"
                          "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                          "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")
        .arg(color(handle));
}

QString StyleSheet::checkBox(const ColorNotifire &theme)
{
    return QStringLiteral("QCheckBox { color: %1; spacing: 8px; }"
                          "QCheckBox::indicator { width: 14px; height: 14px; border: 2px solid %2; border-radius: 3px;"
                          " background: transparent; }"
                          "QCheckBox::indicator:checked { background: %3; image: url(:/assets/check_mark.svg); }"
                          "QCheckBox::indicator:focus { border-color: %1; }")
        .arg(color(theme.textcolore()), color(theme.secondaryText()),
            color(QColor::fromRgba(AppColors::outlinedButtonBlue)));
}
