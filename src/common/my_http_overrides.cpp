#include "common/my_http_overrides.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>

QNetworkAccessManager *MyHttpOverrides::createHttpClient(QObject *parent)
{
    auto *client = new QNetworkAccessManager(parent);
    // Requests never follow a redirect on their own: a token must not travel to another address.
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return client;
}

QNetworkAccessManager &MyHttpOverrides::sharedHttpClient()
{
    thread_local QPointer<QNetworkAccessManager> client;
    if (client.isNull()) {
        QCoreApplication *application = QCoreApplication::instance();
        if (application != nullptr && application->thread() == QThread::currentThread()) {
            client = createHttpClient(application);
        } else {
            client = createHttpClient();
            QObject::connect(QThread::currentThread(), &QThread::finished, client.data(), &QObject::deleteLater);
        }
    }
    return *client;
}
