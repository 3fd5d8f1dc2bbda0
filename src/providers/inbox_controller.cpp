/*
 * Stores the chosen side-menu entry number as given, with no range check.
 */
#include "providers/inbox_controller.h"

void InboxController::setTextIsTrue(int index)
{
    m_selectedIndex = index;
    Q_EMIT changed();
}
