#include "components/field_label_item.h"

#include <QWidget>

FieldLabelItem::FieldLabelItem(QWidget *label, QWidget *field)
    : QWidgetItemV2(label)
    , m_field(field)
{ }

void FieldLabelItem::setGeometry(const QRect &rect)
{
    QRect placed = rect;
    if (m_field && !isEmpty()) {
        // The height a layout gives the field: its preferred one within its own bounds.
        const int fieldHeight
            = m_field->sizeHint().expandedTo(m_field->minimumSize()).boundedTo(m_field->maximumSize()).height();
        const int ownHeight = hasHeightForWidth() ? heightForWidth(rect.width()) : sizeHint().height();
        placed.setHeight(qMin(rect.height(), qMax(fieldHeight, ownHeight)));
    }
    QWidgetItemV2::setGeometry(placed);
}
