/*
 * Finds QLabels by objectName below a widget and reads their text, or their text colour from the
 * palette's WindowText role.
 */
#include "label_lookup.h"

#include <QLabel>

QString labelText(const QWidget &widget, const char *objectName)
{
    const auto *label = widget.findChild<QLabel *>(QLatin1String(objectName));
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(objectName));
}

QStringList labelTexts(const QWidget &widget, const char *objectName)
{
    QStringList texts;
    for (const QLabel *label : widget.findChildren<QLabel *>(QLatin1String(objectName))) {
        texts.append(label->text());
    }
    return texts;
}

QRgb labelColor(const QWidget &widget, const char *objectName)
{
    const auto *label = widget.findChild<QLabel *>(QLatin1String(objectName));
    return label ? label->palette().color(QPalette::WindowText).rgba() : 0;
}
