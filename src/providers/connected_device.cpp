#include "providers/connected_device.h"

#include "providers/app_context.h"

QString ConnectedDevice::baseAddress()
{
    return QStringLiteral("http://") + AppContext::instance()->deviceManagerNotifier().ip().value_or(QString());
}

QString ConnectedDevice::token()
{
    return AppContext::instance()->deviceManagerNotifier().token().value_or(QString());
}
