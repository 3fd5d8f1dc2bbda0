/*
 * Gives the setup screens the connected logger's address and token from the device holder, and
 * checks whether the signed-in user may manage setups. Empty values stand in for a missing address
 * or token.
 */
#include "components/device_setup_steps/setup_access.h"

#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"

namespace {

const DeviceManagerNotifier &device()
{
    return AppContext::instance()->deviceManagerNotifier();
}

} // namespace

QString SetupAccess::baseAddress()
{
    return QStringLiteral("http://") + device().ip().value_or(QString());
}

QString SetupAccess::token()
{
    return device().token().value_or(QString());
}

bool SetupAccess::userMayManageSetups()
{
    // An empty user type compares unequal to both values, so a user with no known type is refused.
    const std::optional<int> userType = device().userType();
    return userType == 1 || userType == 2;
}

QString SetupAccess::notAllowedText()
{
    return trEn(QStringLiteral("Kurulumları yalnızca yöneticiler değiştirebilir."),
        QStringLiteral("Only administrators can manage setups."));
}
