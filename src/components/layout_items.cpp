#include "components/layout_items.h"

#include <QLayout>
#include <QWidget>

void deleteLayoutItems(QLayout *layout)
{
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
