/*
 * Helpers that empty a layout, retire a widget and swap a prepared widget into a layout.
 */
#include "components/layout_items.h"

#include <QLayout>
#include <QWidget>

void deleteLayoutItems(QLayout *layout)
{
    // takeAt(0) gives null once the layout is empty.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void retireWidget(QWidget *widget)
{
    widget->hide();
    widget->setObjectName(QString());
    for (QObject *inside : widget->findChildren<QObject *>()) {
        inside->setObjectName(QString());
    }
    widget->deleteLater();
}

QWidget *replaceFilled(QLayout *layout, QWidget *current, QWidget *filled)
{
    if (current) {
        // replaceWidget gives back the old layout item, which is deleted here.
        delete layout->replaceWidget(current, filled);
        retireWidget(current);
    } else {
        layout->addWidget(filled);
    }
    return filled;
}
