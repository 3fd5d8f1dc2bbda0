#include "components/accessible_interfaces.h"

#include "components/accessible_held_field.h"
#include "components/accessible_navigator.h"
#include "components/accessible_overlay.h"
#include "components/accessible_scroll_area.h"
#include "components/held_field_text.h"
#include "components/navigator.h"

#include <QAbstractScrollArea>
#include <QLineEdit>

namespace {

// Qt asks every factory with each class name of the object, the most derived first, and takes the
// first interface it gets. Answering only at the names of the classes served (a scroll area, a line
// edit) keeps Qt's interfaces for their more specific classes (item views, text edits) in front of ours.
QAccessibleInterface *accessibleInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("Navigator")) {
        if (auto *navigator = qobject_cast<Navigator *>(object)) {
            return new AccessibleNavigator(navigator);
        }
    } else if (className == QLatin1String("PopupDialog") || className == QLatin1String("SideDrawer")) {
        if (auto *overlay = qobject_cast<QWidget *>(object)) {
            return new AccessibleOverlay(overlay);
        }
    } else if (className == QLatin1String("QScrollArea") || className == QLatin1String("QAbstractScrollArea")) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(object)) {
            return new AccessibleScrollArea(area);
        }
    } else if (className == QLatin1String("QLineEdit")) {
        // Only a field that holds texts longer than it shows; any other line edit keeps Qt's.
        if (auto *field = qobject_cast<QLineEdit *>(object); field && HeldFieldText::keeps(field)) {
            return new AccessibleHeldField(field);
        }
    }
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    QAccessible::installFactory(accessibleInterface);
}
