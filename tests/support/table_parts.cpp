/*
 * Reads a widget as assistive technology sees it, as one part per accessible child. A child backed
 * by an object becomes a control, and any other child becomes a drawn text with its accessible
 * name; drawnTexts keeps only the texts, in child order. A null area or a widget without an
 * accessible interface gives an empty list.
 */
#include "table_parts.h"

#include <QAccessible>
#include <QWidget>

QList<TablePart> tableParts(const QWidget *area)
{
    QList<TablePart> parts;
    QAccessibleInterface *accessible
        = area ? QAccessible::queryAccessibleInterface(const_cast<QWidget *>(area)) : nullptr;
    if (!accessible) {
        return parts;
    }
    for (int index = 0; index < accessible->childCount(); ++index) {
        QAccessibleInterface *child = accessible->child(index);
        if (!child) {
            continue;
        }
        const QRect global = child->rect();
        TablePart part;
        // The child's rectangle comes in global coordinates. Only its top-left corner is mapped
        // into the area, and its size is kept.
        part.rect = QRect(area->mapFromGlobal(global.topLeft()), global.size());
        if (child->object()) {
            part.control = qobject_cast<QWidget *>(child->object());
        } else {
            part.text = child->text(QAccessible::Name);
        }
        parts.append(part);
    }
    return parts;
}

QStringList drawnTexts(const QWidget *area)
{
    QStringList texts;
    for (const TablePart &part : tableParts(area)) {
        if (!part.control) {
            texts.append(part.text);
        }
    }
    return texts;
}
