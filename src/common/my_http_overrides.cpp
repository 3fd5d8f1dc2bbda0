#include "common/my_http_overrides.h"

#include <QNetworkAccessManager>

QNetworkAccessManager *MyHttpOverrides::createHttpClient(QObject *parent)
{
    auto *client = new QNetworkAccessManager(parent);
    // Requests never follow a redirect on their own: a token must not travel to another address.
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return client;
}
