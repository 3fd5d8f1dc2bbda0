#include "components/accessible_scroll_area.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

AccessibleScrollArea::AccessibleScrollArea(QAbstractScrollArea *area)
    : AccessibleContainer(area, QAccessible::Client)
{ }

QWidgetList AccessibleScrollArea::accessibleChildren() const
{
    const auto *area = qobject_cast<const QAbstractScrollArea *>(object());
    if (!area) {
        return {};
    }
    QWidgetList children;
    const auto add = [&children, area](QWidget *child) {
        if (child && child != area && !children.contains(child)) {
            children.append(child);
        }
    };
    add(area->viewport());
    // The scroll bars sit in holders of the area's own, which also carry any widgets added beside them.
    add(area->horizontalScrollBar()->parentWidget());
    add(area->verticalScrollBar()->parentWidget());
    add(area->cornerWidget());
    return children;
}
