/*
 * Reads the present login's address and token from the connected-device holder of the running
 * AppContext, giving empty text when no login is stored.
 */
#include "providers/connected_device.h"

#include "l10n/app_localizations.h"
#include "providers/app_context.h"

// Needs a living AppContext, because instance() is dereferenced without a check.
QString ConnectedDevice::baseAddress()
{
    return QStringLiteral("http://") + AppContext::instance()->deviceManagerNotifier().ip().value_or(QString());
}

QString ConnectedDevice::stationSettingsMissingText()
{
    return trEn(QStringLiteral("İstasyon ayarları okunmadı. Önce cihaz durumunu yenileyin."),
        QStringLiteral("The station settings have not been read. Refresh the device status first."));
}

QString ConnectedDevice::token()
{
    return AppContext::instance()->deviceManagerNotifier().token().value_or(QString());
}
