#pragma once

#include "components/accessible_container.h"

class QAbstractScrollArea;

// A scroll area for assistive technology: its viewport, the holders of both scroll bars and its
// corner widget, whether a scroll bar shows or not, so its children stay put while a client walks
// them. Qt 6.4's own interface lists a scroll bar only while it is visible and reads that list
// without checking the index: a client that read the child count, then asked for the last child
// after a scroll bar had hidden (a screen pushed or popped, a menu closed, a resize), made the
// application read past the list's end and crash.
class AccessibleScrollArea : public AccessibleContainer
{
public:
    explicit AccessibleScrollArea(QAbstractScrollArea *area);

protected:
    QWidgetList accessibleChildren() const override;
};
