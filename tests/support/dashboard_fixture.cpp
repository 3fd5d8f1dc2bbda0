/*
 * Sets up a fake logger with three users and an application on the home screen, then lets a test
 * log in, open the dashboard, wait for its load and read the requests the logger received. Request
 * time limits are shortened while the fixture lives and reset by its destructor.
 */
#include "dashboard_fixture.h"

#include "api/device_manager/logger_request.h"
#include "database/record_file_worker.h"
#include "providers/device_manager_notifier.h"
#include "screens/choose_function_screen.h"
#include "screens/device_info_screen.h"

#include <QTest>
#include <QThreadPool>

DashboardFixture::DashboardFixture()
    : m_app(QStringLiteral("en"))
{
    // A logger that cannot start fails the test, and QVERIFY returns from the constructor here.
    QVERIFY(m_logger.start());
    // Types 1 to 3 match the names logIn picks for them, all with the same password.
    m_logger.addUser(QStringLiteral("system"), QStringLiteral("secret"), 1);
    m_logger.addUser(QStringLiteral("admin"), QStringLiteral("secret"), 2);
    m_logger.addUser(QStringLiteral("user"), QStringLiteral("secret"), 3);
    // Failures that wait for the time limit end quickly.
    RequestTimeLimits::set(std::chrono::milliseconds(1500), std::chrono::milliseconds(1500));
    navigator()->replaceAll(new Choose_Function_Screen);
}

DashboardFixture::~DashboardFixture()
{
    RequestTimeLimits::reset();
}

void DashboardFixture::logIn(std::optional<int> userType)
{
    if (!userType) {
        return;
    }
    // Any type other than 1 or 2, 0 and 4 included, logs in as "user" while the stored login keeps
    // the given type.
    const QString username = *userType == 1 ? QStringLiteral("system")
        : *userType == 2                    ? QStringLiteral("admin")
                                            : QStringLiteral("user");
    m_app.context().deviceManagerNotifier().makeAuthentication(
        m_logger.address(), m_logger.tokenFor(username), username, *userType);
}

Device_Info_Screen *DashboardFixture::openDashboard(bool waitForLoad)
{
    m_dashboard = new Device_Info_Screen;
    navigator()->push(m_dashboard);
    // Without a wait the dashboard comes back at once; a wait that runs out gives nullptr, though
    // the screen stays pushed.
    if (waitForLoad && !this->waitForLoad()) {
        return nullptr;
    }
    return m_dashboard;
}

bool DashboardFixture::waitForLoad()
{
    // The sequence starts after the first frame.
    AppFixture::settle();
    // m_dashboard is a QPointer, so a dashboard deleted during the wait also ends it.
    if (!QTest::qWaitFor([this] { return !m_dashboard || !m_dashboard->isLoading(); }, 10000)) {
        return false;
    }
    // The station row is written on a worker; its outcome (a failure's dialog) follows on this thread.
    if (!RecordFileWorker::pool().waitForDone(10000)) {
        return false;
    }
    AppFixture::settle();
    return true;
}

QStringList DashboardFixture::requestPaths() const
{
    QStringList paths;
    const QList<FakeRequest> requests = m_logger.requests();
    for (const FakeRequest &request : requests) {
        paths.append(QString::fromUtf8(request.rawPath));
    }
    return paths;
}

QList<FakeRequest> DashboardFixture::requestsTo(const QString &path, const QByteArray &method) const
{
    QList<FakeRequest> found;
    const QList<FakeRequest> requests = m_logger.requests();
    for (const FakeRequest &request : requests) {
        // The path is compared as UTF-8 bytes and the method exactly, so "GET" does not match
        // "get".
        if (request.rawPath == path.toUtf8() && request.method == method) {
            found.append(request);
        }
    }
    return found;
}
