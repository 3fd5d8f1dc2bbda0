#pragma once

class QNetworkAccessManager;
class QObject;

// The one place that makes HTTP clients, so every request of the process (logger, cameras, map
// tiles) goes out under the same policy: the platform's standard client, certificates verified in
// the standard way, no time limit, proxy or header rule of its own.
class MyHttpOverrides
{
public:
    // A new client owned by `parent`, for callers that need one of their own (camera streams).
    static QNetworkAccessManager *createHttpClient(QObject *parent = nullptr);

    // The calling thread's shared client, made on first use and kept until the thread ends.
    static QNetworkAccessManager &sharedHttpClient();
};
