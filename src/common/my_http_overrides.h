#pragma once

class QNetworkAccessManager;
class QObject;

// The one place that makes the platform's standard HTTP clients: certificates verified in the
// standard way, no time limit, proxy or header rule of its own; a caller sets what its own
// requests need. The map's tiles come through one. Requests to a logger and to its cameras go out
// through HttpExchange instead, which verifies certificates the same way and bounds every part
// of a reply as it arrives.
class MyHttpOverrides
{
public:
    // A new client owned by `parent`.
    static QNetworkAccessManager *createHttpClient(QObject *parent = nullptr);
};
