/*
 * Answers the child queries of an accessible interface by asking the subclass for its widget list
 * again on every call, so each answer matches the list as it is then.
 */
#include "components/accessible_container.h"

#include <QWidget>

int AccessibleContainer::childCount() const
{
    return static_cast<int>(accessibleChildren().size());
}

QAccessibleInterface *AccessibleContainer::child(int index) const
{
    const QWidgetList children = accessibleChildren();
    // An index outside the list as it is now gives no child.
    if (index < 0 || index >= children.size()) {
        return nullptr;
    }
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int AccessibleContainer::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *widget = child ? qobject_cast<const QWidget *>(child->object()) : nullptr;
    // A null child, or one whose object is not a widget, gets -1, as does a widget that is not in
    // the list.
    if (!widget) {
        return -1;
    }
    return static_cast<int>(accessibleChildren().indexOf(widget));
}
