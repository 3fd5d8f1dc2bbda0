#include "components/style_sheet.h"

#include "providers/color_notifire.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>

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

QString StyleSheet::focusFrame(const QString &selector, const QColor &ring, const QMargins &padding)
{
    return QStringLiteral("%1:focus { border: 2px solid %2; padding: %3px %4px %5px %6px; }")
        .arg(selector, color(ring))
        .arg(qMax(0, padding.top()))
        .arg(qMax(0, padding.right()))
        .arg(qMax(0, padding.bottom()))
        .arg(qMax(0, padding.left()));
}

void StyleSheet::makeInnerPiecesStylable(QWidget *control)
{
    QList<QWidget *> pieces;
    if (auto *box = qobject_cast<QComboBox *>(control)) {
        // The list frame is made on first use; made now, it is the one the box keeps.
        pieces.append(box->view()->parentWidget());
    }
    // A scroll area whose sheet gives it a background has its viewport drawn through the style too.
    QList<QAbstractScrollArea *> areas = control->findChildren<QAbstractScrollArea *>();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control)) {
        areas.append(area);
    }
    for (QAbstractScrollArea *area : std::as_const(areas)) {
        pieces.append(area->viewport());
    }
    for (QWidget *piece : std::as_const(pieces)) {
        if (!piece || !piece->styleSheet().isEmpty()) {
            continue;
        }
        // An empty text is no sheet at all; a comment is a sheet without rules. Set before any sheet
        // reaches the control, it makes the style take the piece for a widget of its own from the
        // first time it is drawn or measured.
        piece->setStyleSheet(QStringLiteral("/**/"));
    }
}
