#pragma once

class QNetworkAccessManager;
class QObject;

// The one place that makes the platform's standard HTTP clients, so that the cameras' requests go
// out under one policy: certificates verified in the standard way, no redirect followed, no time
// limit, proxy or header rule of its own. Requests to a logger go out through LoggerExchange
// instead, which bounds every part of a reply as it arrives.
class MyHttpOverrides
{
public:
    // A new client owned by `parent`, for callers that need one of their own (camera streams).
    static QNetworkAccessManager *createHttpClient(QObject *parent = nullptr);
};
