/*
 * Reads the access point's name and password from the preferences, falling back to factory
 * defaults.
 */
#include "platform/logger_access_point.h"

#include <QSettings>

QString LoggerAccessPoint::networkName()
{
    return QSettings().value(networkNameKey, QStringLiteral("VantrelAP")).toString();
}

QString LoggerAccessPoint::password()
{
    return QSettings().value(passwordKey, QStringLiteral("503918274")).toString();
}
