#include "components/dropdown_behavior.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QStyledItemDelegate>

namespace {

// An ignored wheel event that its receiver's filter took is offered to the receiver's parents.
class WheelToParent : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void DropdownBehavior::leaveWheelToPage(QComboBox *dropdown)
{
    dropdown->installEventFilter(new WheelToParent(dropdown));
    // Keyboard choices stay: the box still takes the focus by Tab or a click.
    dropdown->setFocusPolicy(Qt::StrongFocus);
}

void DropdownBehavior::drawEntriesInTheirOwnColours(QComboBox *dropdown)
{
    dropdown->view()->setItemDelegate(new QStyledItemDelegate(dropdown->view()));
}

void DropdownBehavior::applyFormBehavior(QComboBox *dropdown)
{
    leaveWheelToPage(dropdown);
    drawEntriesInTheirOwnColours(dropdown);
}
