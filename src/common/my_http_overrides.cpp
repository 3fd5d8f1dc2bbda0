/*
 * Makes a plain network access manager owned by parent.
 */
#include "common/my_http_overrides.h"

#include <QNetworkAccessManager>

QNetworkAccessManager *MyHttpOverrides::createHttpClient(QObject *parent)
{
    return new QNetworkAccessManager(parent);
}
