#include "screens/device_info_screen.h"

#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

namespace {

QString title()
{
    return AppContext::instance()->deviceManagerNotifier().username().value_or(QStringLiteral("Empty"));
}

} // namespace

Device_Info_Screen::Device_Info_Screen(QWidget *parent)
    : TitledPage(title(), parent)
{
    setObjectName(QStringLiteral("deviceInfoScreen"));
}
