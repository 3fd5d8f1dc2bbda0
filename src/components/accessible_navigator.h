#pragma once

#include "components/accessible_container.h"

class Navigator;

// The navigator for assistive technology: its screens from the bottom of the stack to its top,
// then what is laid over them (the open dialogs), oldest first. Qt's interface for a stacked
// widget lists its pages only, which left every dialog over the screens out of the tree.
class AccessibleNavigator : public AccessibleContainer
{
public:
    explicit AccessibleNavigator(Navigator *navigator);

    // The window when it is the application's window, as it always is outside tests.
    QAccessible::Role role() const override;

protected:
    QWidgetList accessibleChildren() const override;
};
