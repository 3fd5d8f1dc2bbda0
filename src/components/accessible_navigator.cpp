/*
 * Builds the navigator's accessible interface: a window role while the navigator is a top-level
 * window, and a child list of its screens followed by the overlay widgets open over them.
 */
#include "components/accessible_navigator.h"

#include "components/navigator.h"

AccessibleNavigator::AccessibleNavigator(Navigator *navigator)
    : AccessibleContainer(navigator, QAccessible::LayeredPane)
{ }

QAccessible::Role AccessibleNavigator::role() const
{
    return widget()->isWindow() ? QAccessible::Window : QAccessible::LayeredPane;
}

QWidgetList AccessibleNavigator::accessibleChildren() const
{
    const auto *navigator = qobject_cast<const Navigator *>(object());
    // An object that is not a Navigator gives no children, so the list below never reads a null
    // navigator.
    if (!navigator) {
        return {};
    }
    QWidgetList children = navigator->screens();
    // Overlays are the navigator's other children; a closed one is hidden at once, before it goes.
    const QList<QWidget *> overlays = navigator->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *overlay : overlays) {
        if (!overlay->isWindow() && !overlay->isHidden() && !navigator->contains(overlay)) {
            children.append(overlay);
        }
    }
    return children;
}
