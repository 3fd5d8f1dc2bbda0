#pragma once

#include "app_fixture.h"

#include "fake_logger.h"

#include <QPointer>
#include <QString>

#include <optional>

class Device_Info_Screen;

// A fake logger that knows one user of each type, an application on fresh preferences and
// documents, and the dashboard opened over a home screen as after a login.
class DashboardFixture
{
public:
    DashboardFixture();
    ~DashboardFixture();

    AppFixture &app() { return m_app; }
    FakeLogger &logger() { return m_logger; }
    Navigator *navigator() { return m_app.navigator(); }

    // Stores a login of the user of that type ("system", "admin", "user" for 1, 2, 3) in the
    // connected-device holder, as the login screens do. A type the logger does not know (0, 4)
    // logs in as the standard user with that type; none stores no login at all.
    void logIn(std::optional<int> userType = 1);

    // Pushes a new dashboard over the home screen. With waitForLoad, returns once its first load
    // sequence has ended and the station row it started is written.
    Device_Info_Screen *openDashboard(bool waitForLoad = true);
    Device_Info_Screen *dashboard() const { return m_dashboard; }

    // Waits until the dashboard's load sequence has ended and the station row it started writing is
    // written, its failure shown.
    bool waitForLoad();

    // The request paths the logger received, oldest first.
    QStringList requestPaths() const;
    // The requests the logger received on that path (as sent, without the query) with that method.
    QList<FakeRequest> requestsTo(const QString &path, const QByteArray &method) const;

private:
    FakeLogger m_logger;
    AppFixture m_app;
    QPointer<Device_Info_Screen> m_dashboard;
};
