/*
 * Tests the client routines for system users, system logs, captured and stored images, IP camera
 * power and the firmware upgrade service against a fake logger reached through a LoggerSession. A
 * table of those routines, keyed by name, feeds the shared checks verifyRequestAsSent and
 * verifyAnswer, so one data row per routine pins down the request it sends and the statuses and
 * bodies it accepts. The other tests change the fake's state areas (users, logs, camera, firmware)
 * and check that the results come back through the routines: login follows account edits, log
 * pages chain, ranks are enforced, JSON field types are strict and byte replies are capped. Each
 * test gets a fresh session from init, which cleanup drops, so no state carries from one test to
 * the next.
 */
#include "api/device_manager/authentication_requests.h"
#include "api/device_manager/camera_requests.h"
#include "api/device_manager/firmware_requests.h"
#include "api/device_manager/system_log_requests.h"
#include "api/device_manager/system_user_requests.h"
#include "routes/fake_camera_state.h"
#include "routes/fake_firmware_state.h"
#include "routes/fake_images.h"
#include "routes/fake_system_log_state.h"
#include "routes/fake_system_users_state.h"
#include "support/checked_value.h"
#include "support/logger_session.h"
#include "support/task_wait.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QTest>

#include <algorithm>

using Json = nlohmann::ordered_json;

namespace {

// The general failure text. Rows below expect it whenever the answer gives no readable msg: an
// HTML error page, a 204 where another status is the success, a body that is not JSON, or a field
// of the wrong JSON type.
const QString connectionError = QStringLiteral("Bağlantı hatası!");
// The Content-Type the request rows expect on requests that carry a JSON body; the camera power
// row expects it on a bodiless GET as well.
const QByteArray jsonWrite = QByteArrayLiteral("application/json; charset=utf-8");

// A fresh account for creates and the base of the edit routine. Its id is left unset, so the "user
// create" row expects "id":null, and created_at goes out in seconds (1720000000), not
// milliseconds.
SystemUser newUser()
{
    SystemUser user;
    user.canLogin = true;
    user.createdAt = QDateTime::fromSecsSinceEpoch(1'720'000'000, Qt::UTC);
    user.email = QStringLiteral("operator@example.org");
    user.userType = 3;
    user.username = QStringLiteral("operator");
    user.password = QStringLiteral("first-password");
    return user;
}

// Every routine of the users, logs, images, camera and firmware-service endpoints, by name.
const Routines &routines()
{
    // Each entry calls one routine with fixed arguments, waits for it, and reduces the result to
    // failureOf, the failure text or none. That lets requestAsSent and statuses handle all twelve
    // routines alike. The names here must match the first column of their data rows; being static,
    // the table is built once and shared by both tests.
    static const Routines calls {
        { QStringLiteral("fetchSystemUserList"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchSystemUserList(base, token)));
            } },
        { QStringLiteral("fetchSystemUserCreate"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchSystemUserCreate(base, token, newUser())));
            } },
        { QStringLiteral("fetchSystemUserEdit"),
            [](const QString &base, const QString &token) {
                // Edits account 1 as "admin" with type 1. The cleared password is still written,
                // as "password":"" in the "user edit leaving the password" row, not left out of
                // the body.
                SystemUser user = newUser();
                user.id = 1;
                user.username = QStringLiteral("admin");
                user.userType = 1;
                user.password.clear();
                return failureOf(WAIT_FOR_TASK(fetchSystemUserEdit(base, token, user, 1)));
            } },
        { QStringLiteral("fetchSystemUserDelete"),
            [](const QString &base, const QString &token) {
                // Deletes account 1; the row expects DELETE on the id's path with no body or
                // content type.
                return failureOf(WAIT_FOR_TASK(fetchSystemUserDelete(base, token, 1)));
            } },
        { QStringLiteral("fetchSystemLogList"),
            [](const QString &base, const QString &token) {
                // The start time goes into start_date unchanged, and the row shows the routine
                // adds limit=100 by itself.
                return failureOf(WAIT_FOR_TASK(fetchSystemLogList(base, token, 1'700'000'060'000)));
            } },
        { QStringLiteral("fetchOnBoardImageCapture"),
            [](const QString &base, const QString &token) {
                // The file name becomes the last path segment under captured-image.
                return failureOf(
                    WAIT_FOR_TASK(fetchOnBoardImageCapture(base, token, QStringLiteral("onboard_1700000120500.jpg"))));
            } },
        { QStringLiteral("fetchStoredImageList"),
            [](const QString &base, const QString &token) {
                // Takes no start or limit; the row shows start_date=0&limit=10000 sent every time.
                return failureOf(WAIT_FOR_TASK(fetchStoredImageList(base, token)));
            } },
        { QStringLiteral("fetchStoredImageDownload"),
            [](const QString &base, const QString &token) {
                // Stored files are downloaded by id, here 3, which becomes the last path segment.
                return failureOf(WAIT_FOR_TASK(fetchStoredImageDownload(base, token, 3)));
            } },
        { QStringLiteral("fetchStoredImageStartTakePicture"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchStoredImageStartTakePicture(base, token)));
            } },
        { QStringLiteral("fetchStoredImageStartTakeVideo"),
            [](const QString &base, const QString &token) {
                return failureOf(WAIT_FOR_TASK(fetchStoredImageStartTakeVideo(base, token)));
            } },
        { QStringLiteral("fetchTurnOnIpCamera"),
            [](const QString &base, const QString &token) {
                // Camera power takes only the base and token; its row expects a GET.
                return failureOf(WAIT_FOR_TASK(fetchTurnOnIpCamera(base, token)));
            } },
        { QStringLiteral("startUpgradeService"),
            [](const QString &base, const QString &token) {
                // The upgrade service start is a POST without a body, as its row shows.
                return failureOf(WAIT_FOR_TASK(startUpgradeService(base, token)));
            } },
    };
    return calls;
}

} // namespace

class TestUserLogImageRequests : public QObject
{
    Q_OBJECT

private:
    // Made anew in init and dropped in cleanup, so the fake's accounts, files, clock and request
    // record start over for every test and row.
    std::unique_ptr<LoggerSession> m_session;

    // The fake logger's whole state; tests reach typed parts of it through area<T>(), set up
    // before a call or read back after it.
    FakeLoggerState &state() { return m_session->logger().state(); }

    // Lists accounts with the session's own token, so the list is what the starting account sees.
    Result<QList<SystemUser>> users()
    {
        return WAIT_FOR_TASK(fetchSystemUserList(m_session->base(), m_session->token()));
    }

    // Asks the fake to log in with these credentials and keeps only whether it succeeded, dropping
    // the token; the tests use it to see that login follows each account change.
    bool canLogIn(const QString &username, const QString &password)
    {
        return WAIT_FOR_TASK(fetchLogin(m_session->base(), username, password)).has_value();
    }

private Q_SLOTS:
    void init() { m_session = std::make_unique<LoggerSession>(); }
    void cleanup() { m_session.reset(); }

    // The request each routine sends, as the fake logger received it, and the logger accepting it.
    void requestAsSent_data()
    {
        // Each row gives the routine's name, the method, the path with its query, the Content-Type
        // and the body; an empty Content-Type or body means the request carries none.
        addRequestColumns();

        QTest::newRow("user list") << QStringLiteral("fetchSystemUserList") << QByteArray("GET")
                                   << QByteArray("/api/v1/system-users") << QByteArray() << QByteArray();
        // The body is compared byte for byte, so key order counts: can_login, created_at, email,
        // id, user_type, username, with password last.
        QTest::newRow("user create")
            << QStringLiteral("fetchSystemUserCreate") << QByteArray("POST") << QByteArray("/api/v1/system-users")
            << jsonWrite
            << QByteArray(R"({"can_login":true,"created_at":1720000000,"email":"operator@example.org","id":null,)"
                          R"("user_type":3,"username":"operator","password":"first-password"})");
        QTest::newRow("user edit leaving the password")
            << QStringLiteral("fetchSystemUserEdit") << QByteArray("PUT") << QByteArray("/api/v1/system-users/1")
            << jsonWrite
            << QByteArray(R"({"can_login":true,"created_at":1720000000,"email":"operator@example.org","id":1,)"
                          R"("user_type":1,"username":"admin","password":""})");
        // A delete names the account only in its path.
        QTest::newRow("user delete") << QStringLiteral("fetchSystemUserDelete") << QByteArray("DELETE")
                                     << QByteArray("/api/v1/system-users/1") << QByteArray() << QByteArray();
        // The start date passed by the table entry appears here verbatim, next to the fixed limit
        // of 100.
        QTest::newRow("system log page") << QStringLiteral("fetchSystemLogList") << QByteArray("GET")
                                         << QByteArray("/api/v1/system-logs?start_date=1700000060000&limit=100")
                                         << QByteArray() << QByteArray();
        QTest::newRow("captured picture") << QStringLiteral("fetchOnBoardImageCapture") << QByteArray("GET")
                                          << QByteArray("/api/v1/system-logs/captured-image/onboard_1700000120500.jpg")
                                          << QByteArray() << QByteArray();
        // The stored image list always asks from 0 with a limit of 10000.
        QTest::newRow("stored image list")
            << QStringLiteral("fetchStoredImageList") << QByteArray("GET")
            << QByteArray("/api/v1/stored-images?start_date=0&limit=10000") << QByteArray() << QByteArray();
        QTest::newRow("stored image download")
            << QStringLiteral("fetchStoredImageDownload") << QByteArray("GET")
            << QByteArray("/api/v1/stored-images/download-image/3") << QByteArray() << QByteArray();
        QTest::newRow("take a picture") << QStringLiteral("fetchStoredImageStartTakePicture") << QByteArray("GET")
                                        << QByteArray("/api/v1/stored-images/take-picture") << QByteArray()
                                        << QByteArray();
        QTest::newRow("take a video") << QStringLiteral("fetchStoredImageStartTakeVideo") << QByteArray("GET")
                                      << QByteArray("/api/v1/stored-images/start-take-video") << QByteArray()
                                      << QByteArray();
        // A read that still sends a JSON Content-Type with no body; the row holds that header in
        // place.
        QTest::newRow("camera power: a read with a content type")
            << QStringLiteral("fetchTurnOnIpCamera") << QByteArray("GET") << QByteArray("/api/v1/turn-on-ip-camera")
            << jsonWrite << QByteArray();
        // A POST with neither body nor Content-Type.
        QTest::newRow("firmware service: a bodiless post")
            << QStringLiteral("startUpgradeService") << QByteArray("POST")
            << QByteArray("/api/v1/start-update-firmware-software-service") << QByteArray() << QByteArray();
    }

    // Runs each row's routine from the table against this session, with the expectations of
    // requestAsSent_data.
    void requestAsSent() { verifyRequestAsSent(*m_session, routines()); }

    // Each routine accepts exactly its one success status.
    void statuses_data()
    {
        // Each row gives the routine's name, the path the fake answers on, the status, the answer
        // body and the expected failure text, where an empty text means the routine succeeds.
        addAnswerColumns();

        const QString users = QStringLiteral("/api/v1/system-users");
        const QString userOne = QStringLiteral("/api/v1/system-users/1");
        const QString firmware = QStringLiteral("/api/v1/start-update-firmware-software-service");
        const QString picture = QStringLiteral("/api/v1/stored-images/take-picture");
        const QString camera = QStringLiteral("/api/v1/turn-on-ip-camera");
        const QString download = QStringLiteral("/api/v1/stored-images/download-image/3");

        // Create succeeds on 201 only: a 200 is a failure even when it carries a msg, and that msg
        // becomes the error text.
        QTest::newRow("create answered 201 without body")
            << QStringLiteral("fetchSystemUserCreate") << users << 201 << QByteArray() << QString();
        QTest::newRow("create answered 200") << QStringLiteral("fetchSystemUserCreate") << users << 200
                                             << QByteArray(R"({"msg":"Tamam"})") << QStringLiteral("Tamam");
        // Edit also takes 201 as its success, and a 204 without a msg falls to the general text.
        QTest::newRow("edit answered 201 without body")
            << QStringLiteral("fetchSystemUserEdit") << userOne << 201 << QByteArray() << QString();
        QTest::newRow("edit answered 204")
            << QStringLiteral("fetchSystemUserEdit") << userOne << 204 << QByteArray() << connectionError;
        QTest::newRow("edit answered 200 with msg")
            << QStringLiteral("fetchSystemUserEdit") << userOne << 200 << QByteArray(R"({"msg":"Güncellendi"})")
            << QStringLiteral("Güncellendi");
        // Delete is the other way round: 201 fails with its msg and 200 succeeds, even without a
        // body.
        QTest::newRow("delete answered 201") << QStringLiteral("fetchSystemUserDelete") << userOne << 201
                                             << QByteArray(R"({"msg":"Silindi"})") << QStringLiteral("Silindi");
        QTest::newRow("delete answered 200 without body")
            << QStringLiteral("fetchSystemUserDelete") << userOne << 200 << QByteArray() << QString();
        // A refusal with a msg reports that msg, not the general text.
        QTest::newRow("user list refused") << QStringLiteral("fetchSystemUserList") << users << 403
                                           << QByteArray(R"({"msg":"Yetkiniz yok"})") << QStringLiteral("Yetkiniz yok");
        // Taking a picture succeeds on 200 with nothing in the body; a refusal such as 503 reports
        // its msg.
        QTest::newRow("picture taken, empty body")
            << QStringLiteral("fetchStoredImageStartTakePicture") << picture << 200 << QByteArray() << QString();
        QTest::newRow("picture refused") << QStringLiteral("fetchStoredImageStartTakePicture") << picture << 503
                                         << QByteArray(R"({"msg":"Kamera meşgul"})") << QStringLiteral("Kamera meşgul");
        QTest::newRow("camera power, empty body")
            << QStringLiteral("fetchTurnOnIpCamera") << camera << 200 << QByteArray() << QString();
        // Camera power succeeds on 200 only; 204 fails with the general text, as it has no msg to
        // read.
        QTest::newRow("camera power answered 204")
            << QStringLiteral("fetchTurnOnIpCamera") << camera << 204 << QByteArray() << connectionError;
        QTest::newRow("download refused") << QStringLiteral("fetchStoredImageDownload") << download << 404
                                          << QByteArray(R"({"msg":"Dosya yok"})") << QStringLiteral("Dosya yok");
        // An error page that is not JSON has no msg, so the general text is reported.
        QTest::newRow("download refused with a page") << QStringLiteral("fetchStoredImageDownload") << download << 500
                                                      << QByteArray("<html></html>") << connectionError;
        QTest::newRow("firmware service, JSON body")
            << QStringLiteral("startUpgradeService") << firmware << 201 << QByteArray("{}") << QString();
        // The service has started: a second start is what a failure here would invite.
        QTest::newRow("firmware service, empty body")
            << QStringLiteral("startUpgradeService") << firmware << 201 << QByteArray() << QString();
        // On 201 the firmware service takes an empty or JSON body but fails on one that is not
        // JSON; a 200 fails with its msg.
        QTest::newRow("firmware service, body not JSON")
            << QStringLiteral("startUpgradeService") << firmware << 201 << QByteArray("started") << connectionError;
        QTest::newRow("firmware service answered 200")
            << QStringLiteral("startUpgradeService") << firmware << 200 << QByteArray(R"({"msg":"Paket yok"})")
            << QStringLiteral("Paket yok");
    }

    // Runs each row's routine from the same table with the expectations of statuses_data.
    void statuses() { verifyAnswer(*m_session, routines()); }

    // Create, edit and delete an account; the logger's login follows every change.
    void userLifecycle()
    {
        // CHECKED_VALUE fails the test when the create fails, and the create must also report
        // true.
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchSystemUserCreate(m_session->base(), m_session->token(), newUser()))));
        QVERIFY(canLogIn(QStringLiteral("operator"), QStringLiteral("first-password")));

        const Result<QList<SystemUser>> list = users();
        QVERIFY(list);
        // Two accounts: the fake's starting account at index 0 and the new one at index 1.
        QCOMPARE(list->size(), 2);
        SystemUser stored = list->at(1);
        QCOMPARE(stored.username, QStringLiteral("operator"));
        QCOMPARE(stored.email, QStringLiteral("operator@example.org"));
        QCOMPARE(stored.userType, 3);
        // The logger stamps the creation time from its own clock, m_session->now; the time newUser
        // sent is not kept.
        QCOMPARE(stored.createdAt, QDateTime::fromMSecsSinceEpoch(m_session->now, Qt::UTC));
        QVERIFY(stored.id.has_value());
        // The id the logger assigned; the edits and deletes below use it.
        const int id = *stored.id;

        // An edit that leaves the password alone keeps the one the account has.
        stored.email = QStringLiteral("shift@example.org");
        stored.userType = 2;
        // The edit sends the account as it was listed, password field included, and login with the
        // first password must still work afterwards.
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchSystemUserEdit(m_session->base(), m_session->token(), stored, id))));
        QVERIFY(canLogIn(QStringLiteral("operator"), QStringLiteral("first-password")));
        const QList<SystemUser> edited = CHECKED_VALUE(users());
        QCOMPARE(edited.at(1).email, QStringLiteral("shift@example.org"));
        QCOMPARE(edited.at(1).userType, 2);

        // Renaming and setting a password in one edit: afterwards the old name fails with either
        // password, and the new name works only with the new one.
        stored.username = QStringLiteral("operator2");
        stored.password = QStringLiteral("second-password");
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchSystemUserEdit(m_session->base(), m_session->token(), stored, id))));
        QVERIFY(!canLogIn(QStringLiteral("operator"), QStringLiteral("first-password")));
        QVERIFY(!canLogIn(QStringLiteral("operator2"), QStringLiteral("first-password")));
        QVERIFY(canLogIn(QStringLiteral("operator2"), QStringLiteral("second-password")));

        // After the delete the account can no longer log in, and the list is back to the starting
        // account alone.
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchSystemUserDelete(m_session->base(), m_session->token(), id))));
        QVERIFY(!canLogIn(QStringLiteral("operator2"), QStringLiteral("second-password")));
        QCOMPARE(CHECKED_VALUE(users()).size(), 1);

        // A second delete of the same id is refused, and the logger's msg comes through as the
        // error.
        const Result<bool> again = WAIT_FOR_TASK(fetchSystemUserDelete(m_session->base(), m_session->token(), id));
        QVERIFY(!again);
        QCOMPARE(again.error(), QStringLiteral("Kullanıcı bulunamadı"));
    }

    void userCreateRefused()
    {
        // The first create must succeed so that the second meets an existing username.
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchSystemUserCreate(m_session->base(), m_session->token(), newUser()))));
        const Result<bool> twice
            = WAIT_FOR_TASK(fetchSystemUserCreate(m_session->base(), m_session->token(), newUser()));
        QVERIFY(!twice);
        // The duplicate is reported with the logger's own msg.
        QCOMPARE(twice.error(), QStringLiteral("Bu kullanıcı adı zaten kayıtlı"));
    }

    // Nobody acts on an account above their own rank (type 1 is the highest) or gives an account a
    // rank above their own, and a standard user changes their own account only. A refusal changes
    // nothing.
    void ranks_data()
    {
        // The account making the call, by username; its token comes from the fake.
        QTest::addColumn<QString>("caller");
        QTest::addColumn<QString>("action");
        // The account acted on, by username; empty for a create, which names none.
        QTest::addColumn<QString>("target");
        // The type given in a create or edit; delete rows put 0 here, and ranks never reads it for
        // them.
        QTest::addColumn<int>("newType");
        QTest::addColumn<bool>("allowed");

        const auto add = [](const char *name, const char *caller, const char *action, const char *target, int newType,
                             bool allowed) {
            QTest::newRow(name) << QString::fromUtf8(caller) << QString::fromUtf8(action) << QString::fromUtf8(target)
                                << newType << allowed;
        };
        // The session's "admin" acts here as the system admin, type 1; ranks adds manager and
        // deputy at type 2 and operator and viewer at type 3.
        add("system admin edits an admin", "admin", "edit", "manager", 1, true);
        add("admin edits a system admin", "manager", "edit", "admin", 1, false);
        // Editing oneself while keeping one's own rank is allowed; only a rank above the caller's
        // own is refused.
        add("admin edits itself", "manager", "edit", "manager", 2, true);
        add("admin edits another admin", "manager", "edit", "deputy", 2, true);
        add("admin promotes to system admin", "manager", "edit", "operator", 1, false);
        add("admin promotes to admin", "manager", "edit", "operator", 2, true);
        add("admin creates a system admin", "manager", "create", "", 1, false);
        add("admin creates an admin", "manager", "create", "", 2, true);
        add("admin deletes a system admin", "manager", "delete", "admin", 0, false);
        add("admin deletes an admin", "manager", "delete", "deputy", 0, true);
        add("admin deletes a standard user", "manager", "delete", "operator", 0, true);
        add("standard user edits itself", "operator", "edit", "operator", 3, true);
        // The same self-edit with type 2, one rank above the caller, is refused.
        add("standard user promotes itself", "operator", "edit", "operator", 2, false);
        add("standard user edits another", "operator", "edit", "viewer", 3, false);
        add("standard user deletes another", "operator", "delete", "viewer", 0, false);
        add("standard user creates", "operator", "create", "", 3, false);
    }

    void ranks()
    {
        QFETCH(QString, caller);
        QFETCH(QString, action);
        QFETCH(QString, target);
        QFETCH(int, newType);
        QFETCH(bool, allowed);

        // Four more accounts, two at type 2 and two at type 3, listed after the starting account.
        FakeLogger &logger = m_session->logger();
        logger.addUser(QStringLiteral("manager"), QStringLiteral("manager-secret"), 2);
        logger.addUser(QStringLiteral("deputy"), QStringLiteral("deputy-secret"), 2);
        logger.addUser(QStringLiteral("operator"), QStringLiteral("operator-secret"), 3);
        logger.addUser(QStringLiteral("viewer"), QStringLiteral("viewer-secret"), 3);
        const Result<QList<SystemUser>> before = users();
        QVERIFY(before);
        // Finds the target by username; a create's empty target matches no account, which the next
        // check requires.
        const auto found = std::find_if(
            before->cbegin(), before->cend(), [&target](const SystemUser &user) { return user.username == target; });
        // A create names no account; an edit or a delete acts on one the logger lists.
        QCOMPARE(found != before->cend(), action != QStringLiteral("create"));
        // The request goes out with the caller's own token, so the logger judges the caller's
        // rank, not the session's.
        const QString token = logger.tokenFor(caller);

        // Each of the three branches replaces this starting value.
        Result<bool> answer = false;
        if (action == QStringLiteral("create")) {
            SystemUser user = newUser();
            user.username = QStringLiteral("newcomer");
            user.userType = newType;
            answer = WAIT_FOR_TASK(fetchSystemUserCreate(m_session->base(), token, user));
        } else if (action == QStringLiteral("edit")) {
            // The edit sends the listed account with only its type and email changed.
            SystemUser user = *found;
            user.userType = newType;
            user.email = QStringLiteral("changed@example.org");
            // CHECKED_VALUE fails the test if the listed account has no id.
            answer = WAIT_FOR_TASK(fetchSystemUserEdit(m_session->base(), token, user, CHECKED_VALUE(found->id)));
        } else {
            answer = WAIT_FOR_TASK(fetchSystemUserDelete(m_session->base(), token, CHECKED_VALUE(found->id)));
        }

        // An allowed call must also return true, not just succeed.
        QCOMPARE(answer.has_value(), allowed);
        if (allowed) {
            QVERIFY(*answer);
        }
        const Result<QList<SystemUser>> after = users();
        QVERIFY(after);
        if (!allowed) {
            // A refusal reports the logger's msg and leaves every account as it was, compared
            // entry by entry through the JSON each one writes.
            QCOMPARE(answer.error(), QStringLiteral("Bu işlem için yetkiniz yok"));
            QCOMPARE(after->size(), before->size());
            for (qsizetype i = 0; i < after->size(); ++i) {
                QCOMPARE(QByteArray::fromStdString(after->at(i).toJson().dump()),
                    QByteArray::fromStdString(before->at(i).toJson().dump()));
            }
        } else if (action == QStringLiteral("create")) {
            QCOMPARE(after->size(), before->size() + 1);
        } else if (action == QStringLiteral("delete")) {
            QCOMPARE(after->size(), before->size() - 1);
        } else {
            // The target's place in the list before the call; the list after the edit is read at
            // the same index.
            const qsizetype index = found - before->cbegin();
            QCOMPARE(after->at(index).email, QStringLiteral("changed@example.org"));
            QCOMPARE(after->at(index).userType, newType);
        }
    }

    // A password that arrives in the list is held as it came (empty when none came) and written
    // back unchanged, so the account keeps it whatever the logger makes of "".
    void listedPasswordsGoBackUnchanged_data()
    {
        // Whether the fake puts passwords in its user list.
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("held");
        QTest::newRow("listed") << true << QStringLiteral("admin-secret");
        QTest::newRow("not listed") << false << QString();
    }

    void listedPasswordsGoBackUnchanged()
    {
        QFETCH(bool, listed);
        QFETCH(QString, held);
        // Set before listing, so the starting account comes back with or without its password.
        state().area<FakeSystemUsersState>().listPasswords = listed;
        const Result<QList<SystemUser>> list = users();
        QVERIFY(list);
        const SystemUser admin = list->at(0);
        QCOMPARE(admin.password, held);

        // The listed account is written back with no changes.
        const int id = CHECKED_VALUE(admin.id);
        QVERIFY(CHECKED_VALUE(WAIT_FOR_TASK(fetchSystemUserEdit(m_session->base(), m_session->token(), admin, id))));
        // The password written out is exactly the one held: the listed one or "". In both cases
        // the account still logs in with its own password afterwards.
        QCOMPARE(QString::fromStdString(m_session->logger().lastRequest().json()["password"].get<std::string>()), held);
        QVERIFY(canLogIn(QStringLiteral("admin"), QStringLiteral("admin-secret")));
    }

    void userTypes_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QByteArray>("written");

        // The fields every row shares. The rows vary id and password and break one field's JSON
        // type.
        const QByteArray common = R"("can_login":false,"created_at":1000,"email":"e","user_type":2,"username":"u")";
        // What a row without id or password writes back: id becomes null and password becomes "".
        const QByteArray writtenWithoutId
            = R"({"can_login":false,"created_at":1000,"email":"e","id":null,"user_type":2,"username":"u","password":""})";
        QTest::newRow("no id, no password") << "{" + common + "}" << true << writtenWithoutId;
        QTest::newRow("id and password null")
            << "{" + common + R"(,"id":null,"password":null})" << true << writtenWithoutId;
        QTest::newRow("id and a password")
            << "{" + common + R"(,"id":7,"password":"p"})" << true
            << QByteArray(
                   R"({"can_login":false,"created_at":1000,"email":"e","id":7,"user_type":2,"username":"u","password":"p"})");
        // Integer fields refuse a JSON real even when it is whole, such as 7.0, and the whole list
        // fails.
        QTest::newRow("id as a real") << "{" + common + R"(,"id":7.0})" << false << QByteArray();
        QTest::newRow("password as a number") << "{" + common + R"(,"password":5})" << false << QByteArray();
        QTest::newRow("creation time as a real")
            << QByteArray(R"({"can_login":false,"created_at":1000.5,"email":"e","user_type":2,"username":"u"})")
            << false << QByteArray();
        // A missing can_login fails, while a missing id or password is read as absent.
        QTest::newRow("can_login missing")
            << QByteArray(R"({"created_at":1000,"email":"e","user_type":2,"username":"u"})") << false << QByteArray();
    }

    void userTypes()
    {
        QFETCH(QByteArray, user);
        QFETCH(bool, reads);
        QFETCH(QByteArray, written);

        // The fake answers with the row's entry as the only element of a "users" array.
        m_session->answer(QStringLiteral("/api/v1/system-users"), 200, R"({"users":[)" + user + "]}");
        const Result<QList<SystemUser>> list = users();
        QCOMPARE(list.has_value(), reads);
        if (reads) {
            // The user's created_at is read in seconds: 1000 becomes 1000 s after 1970.
            QCOMPARE(list->at(0).createdAt, QDateTime::fromSecsSinceEpoch(1000, Qt::UTC));
            QCOMPARE(QByteArray::fromStdString(list->at(0).toJson().dump()), written);
        } else {
            QCOMPARE(list.error(), connectionError);
        }
    }

    // The caller asks from the newest entry it has until a page comes back empty.
    void systemLogPaging()
    {
        // addMany puts 246 entries on the fake's clock; with its starting entries the log then
        // holds 250.
        FakeSystemLogState &log = state().area<FakeSystemLogState>();
        log.addMany(246, m_session->now);
        const qsizetype total = log.entries.size();
        QCOMPARE(total, 250);
        // Clears the record so that only the paging requests below are counted.
        m_session->logger().clearRequests();

        QList<SystemLogs> collected;
        qint64 start = 0;
        // One deadline for the whole loop, not one for each page's wait.
        TaskWait::Deadline deadline;
        // At most ten pages, so a fake that never answered with an empty page could not keep the
        // loop running.
        for (int page = 0; page < 10; ++page) {
            const Result<QList<SystemLogs>> entries
                = WAIT_FOR_TASK_BY(fetchSystemLogList(m_session->base(), m_session->token(), start), deadline);
            QVERIFY(entries);
            QVERIFY(entries->size() <= systemLogPageSize);
            if (entries->isEmpty()) {
                break;
            }
            collected += *entries;
            // The next page starts from the newest entry so far, in milliseconds. The check below
            // that times strictly increase, with 250 entries collected in all, shows that a page
            // never repeats its start entry.
            start = entries->constLast().createdAt.toMSecsSinceEpoch();
        }
        QCOMPARE(collected.size(), total);
        // With 100 entries a page the log comes in pages of 100, 100 and 50, then an empty one:
        // four requests.
        QCOMPARE(m_session->logger().requests().size(), 4);
        // The empty fourth page was asked for from the newest entry's time.
        QCOMPARE(m_session->logger().requests().at(3).queryValue(QStringLiteral("start_date")),
            QString::number(collected.constLast().createdAt.toMSecsSinceEpoch()));
        for (qsizetype i = 1; i < collected.size(); ++i) {
            QVERIFY(collected.at(i).createdAt > collected.at(i - 1).createdAt);
        }

        // The third entry, one of the fake's starting entries, checked field by field and then
        // against the fake's own JSON for it.
        const SystemLogs &cover = collected.at(2);
        QCOMPARE(cover.id, 3);
        QCOMPARE(cover.createdAt, QDateTime(QDate(2023, 11, 14), QTime(22, 15, 20), Qt::UTC));
        QCOMPARE(cover.createdBy, QStringLiteral("system"));
        QCOMPARE(cover.actionType, 4);
        QCOMPARE(cover.actionDataAsJson, QStringLiteral(R"({"panel_cover_status":true})"));
        QCOMPARE(cover.toJson().dump(), FakeSystemLogState::toJson(log.entries.at(2)).dump());
    }

    void systemLogTypes_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("reads");

        // Log times are in milliseconds: 1500 is 1.5 s after 1970. A readable entry must write
        // back byte for byte.
        QTest::newRow("milliseconds") << QByteArray(R"({"id":1,"created_at":1500,"created_by":"a","ip_address":"b",)"
                                                    R"("action_type":5,"action_data_as_json":"{}"})")
                                      << true;
        QTest::newRow("time as a real") << QByteArray(R"({"id":1,"created_at":1500.0,"created_by":"a",)"
                                                      R"("ip_address":"b","action_type":5,"action_data_as_json":"{}"})")
                                        << false;
        // action_data_as_json must be a string that holds JSON; a JSON object in its place fails
        // the list.
        QTest::newRow("details as an object")
            << QByteArray(R"({"id":1,"created_at":1500,"created_by":"a",)"
                          R"("ip_address":"b","action_type":5,"action_data_as_json":{}})")
            << false;
        // An entry that is not an object fails the whole list.
        QTest::newRow("not an object") << QByteArray("null") << false;
    }

    void systemLogTypes()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, reads);

        // The fake answers with the row's entry as the only element of a "logs" array.
        m_session->answer(QStringLiteral("/api/v1/system-logs"), 200, R"({"logs":[)" + entry + "]}");
        const Result<QList<SystemLogs>> entries
            = WAIT_FOR_TASK(fetchSystemLogList(m_session->base(), m_session->token(), 0));
        QCOMPARE(entries.has_value(), reads);
        if (reads) {
            QCOMPARE(entries->at(0).createdAt, QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1, 500), Qt::UTC));
            QCOMPARE(QByteArray::fromStdString(entries->at(0).toJson().dump()), entry);
        }
    }

    void capturedPicture()
    {
        // The fake serves a known photo under this name, and the bytes must decode as a JPEG.
        const Result<ReplyBytes> picture = WAIT_FOR_TASK(fetchOnBoardImageCapture(
            m_session->base(), m_session->token(), QStringLiteral("onboard_1700000120500.jpg")));
        QVERIFY(picture);
        QCOMPARE(picture->bytes, FakeImages::capturedPhoto());
        QVERIFY(!QImage::fromData(picture->bytes, "JPG").isNull());

        // An unknown name is refused with the logger's msg.
        const Result<ReplyBytes> missing = WAIT_FOR_TASK(
            fetchOnBoardImageCapture(m_session->base(), m_session->token(), QStringLiteral("nothing.jpg")));
        QVERIFY(!missing);
        QCOMPARE(missing.error(), QStringLiteral("Resim bulunamadı"));
    }

    // A name from the log stays one path segment, whatever it holds.
    void capturedPictureNameIsOneSegment()
    {
        // A space, a non-ASCII letter, a slash, "..", "?" and "#" would each split the path or end
        // it early; the fake must still see the whole name as its last segment.
        const QString name = QStringLiteral("cover ç/../1.jpg?x#y");
        state().area<FakeSystemLogState>().capturedImages.insert(name, FakeImages::photo(1));
        const Result<ReplyBytes> picture
            = WAIT_FOR_TASK(fetchOnBoardImageCapture(m_session->base(), m_session->token(), name));
        QVERIFY(picture);
        QCOMPARE(picture->bytes, FakeImages::photo(1));
        // The fake stores a picture under this exact name, and both the bytes served and the last
        // segment the fake saw must match it.
        QCOMPARE(m_session->logger().lastRequest().segments.constLast(), name);
    }

    void storedImages()
    {
        // The fake starts with three stored files; the one at index 1 is a video, file type 2.
        Result<QList<StoredImage>> list = WAIT_FOR_TASK(fetchStoredImageList(m_session->base(), m_session->token()));
        QVERIFY(list);
        QCOMPARE(list->size(), 3);
        QCOMPARE(list->at(1).fileType, 2);
        QCOMPARE(list->at(0).createdAt, QDateTime::fromMSecsSinceEpoch(1'700'000'300'000, Qt::UTC));

        // The file at index 2 is a photo whose bytes decode as a JPEG; the one at index 1
        // downloads as the fake's video bytes.
        const Result<ReplyBytes> photo
            = WAIT_FOR_TASK(fetchStoredImageDownload(m_session->base(), m_session->token(), list->at(2).id));
        QVERIFY(photo);
        QVERIFY(!QImage::fromData(photo->bytes, "JPG").isNull());
        const Result<ReplyBytes> video
            = WAIT_FOR_TASK(fetchStoredImageDownload(m_session->base(), m_session->token(), list->at(1).id));
        QVERIFY(video);
        QCOMPARE(video->bytes, FakeImages::video());

        // Each step of the clock gives the new files their own times, so the picture is stamped
        // now - 1000 and the video now.
        m_session->now += 1000;
        QVERIFY(WAIT_FOR_TASK(fetchStoredImageStartTakePicture(m_session->base(), m_session->token())));
        m_session->now += 1000;
        QVERIFY(WAIT_FOR_TASK(fetchStoredImageStartTakeVideo(m_session->base(), m_session->token())));
        list = WAIT_FOR_TASK(fetchStoredImageList(m_session->base(), m_session->token()));
        QVERIFY(list);
        // Taking a picture adds a type-1 file and starting a video adds a type-2 file, in that
        // order, after the first three.
        QCOMPARE(list->size(), 5);
        QCOMPARE(list->at(3).fileType, 1);
        QCOMPARE(list->at(3).createdAt, QDateTime::fromMSecsSinceEpoch(m_session->now - 1000, Qt::UTC));
        QCOMPARE(list->at(4).fileType, 2);
        // The new video must write back the same JSON as the fake's own entry.
        QCOMPARE(list->at(4).toJson().dump(),
            FakeCameraState::toJson(state().area<FakeCameraState>().storedFiles.at(4)).dump());
    }

    void storedImageTypes_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<bool>("reads");

        // Stored image times are in milliseconds: 1000 is 1 s after 1970, unlike a user's
        // created_at, which is in seconds.
        QTest::newRow("a video one second after 1970")
            << QByteArray(R"({"id":9,"created_at":1000,"file_type":2,"file_name":"v.mp4"})") << true;
        // file_type refuses a JSON real such as 2.0, and a missing file_name fails the list.
        QTest::newRow("file type as a real")
            << QByteArray(R"({"id":9,"created_at":1000,"file_type":2.0,"file_name":"v.mp4"})") << false;
        QTest::newRow("file name missing") << QByteArray(R"({"id":9,"created_at":1000,"file_type":2})") << false;
    }

    void storedImageTypes()
    {
        QFETCH(QByteArray, image);
        QFETCH(bool, reads);

        // The fake answers with the row's entry as the only element of a "stored_images" array.
        m_session->answer(QStringLiteral("/api/v1/stored-images"), 200, R"({"stored_images":[)" + image + "]}");
        const Result<QList<StoredImage>> list
            = WAIT_FOR_TASK(fetchStoredImageList(m_session->base(), m_session->token()));
        QCOMPARE(list.has_value(), reads);
        if (reads) {
            QCOMPARE(list->at(0).fileType, 2);
            QCOMPARE(list->at(0).createdAt, QDateTime(QDate(1970, 1, 1), QTime(0, 0, 1), Qt::UTC));
            QCOMPARE(QByteArray::fromStdString(list->at(0).toJson().dump()), image);
        }
    }

    // Byte replies are capped; the cap itself is allowed.
    void byteRepliesAreCapped_data()
    {
        QTest::addColumn<bool>("storedImage");
        QTest::addColumn<qint64>("size");

        // A reply of exactly maximumImageBytes is read; one byte more fails. The check covers both
        // byte routines.
        QTest::newRow("stored image at the cap") << true << maximumImageBytes;
        QTest::newRow("stored image over the cap") << true << maximumImageBytes + 1;
        QTest::newRow("captured picture over the cap") << false << maximumImageBytes + 1;
    }

    void byteRepliesAreCapped()
    {
        QFETCH(bool, storedImage);
        QFETCH(qint64, size);

        const QString path = storedImage ? QStringLiteral("/api/v1/stored-images/download-image/1")
                                         : QStringLiteral("/api/v1/system-logs/captured-image/big.jpg");
        // The answer is labelled image/jpeg, so its size alone decides the outcome.
        m_session->answer(path, 200, QByteArray(size, 'x'), QByteArrayLiteral("image/jpeg"));
        const Result<ReplyBytes> reply = storedImage
            ? WAIT_FOR_TASK(fetchStoredImageDownload(m_session->base(), m_session->token(), 1))
            : WAIT_FOR_TASK(fetchOnBoardImageCapture(m_session->base(), m_session->token(), QStringLiteral("big.jpg")));
        // A reply over the cap fails with the text replyTooLargeText gives for that cap.
        QCOMPARE(reply.has_value(), size <= maximumImageBytes);
        if (reply) {
            QCOMPARE(reply->bytes.size(), size);
        } else {
            QCOMPARE(reply.error(), replyTooLargeText(maximumImageBytes));
        }
    }

    // A list long enough to be read on a worker thread reads the same; one bad entry fails it all.
    void longLists_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("lastBroken");

        // The list limit itself, twenty times it, and the limit again with a bad last entry.
        QTest::newRow("as many as asked for") << storedImageListLimit << false;
        QTest::newRow("twenty times more") << 20 * storedImageListLimit << false;
        QTest::newRow("the last entry without a name") << storedImageListLimit << true;
    }

    void longLists()
    {
        QFETCH(int, count);
        QFETCH(bool, lastBroken);

        QByteArray body = R"({"stored_images":[)";
        for (int index = 0; index < count; ++index) {
            // Only the last entry lacks file_name, so a failure shows that one bad entry rejects
            // the list even when every earlier entry is good.
            const bool broken = lastBroken && index == count - 1;
            // Ids run from 0 to count - 1, times rise by 1 ms, and names are p<index>.jpg, so the
            // last entry is easy to check.
            body += (index > 0 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(index) + R"(,"created_at":)"
                + QByteArray::number(1'700'000'000'000 + index) + R"(,"file_type":1)"
                + (broken ? QByteArray() : R"(,"file_name":"p)" + QByteArray::number(index) + R"(.jpg")") + "}";
        }
        body += "]}";
        // The body must pass workerDecodeBytes, or the rows would not test a list long enough for
        // the worker thread.
        QVERIFY(body.size() > workerDecodeBytes);
        m_session->answer(QStringLiteral("/api/v1/stored-images"), 200, body);

        const Result<QList<StoredImage>> list
            = WAIT_FOR_TASK(fetchStoredImageList(m_session->base(), m_session->token()));
        QCOMPARE(list.has_value(), !lastBroken);
        if (list) {
            QCOMPARE(list->size(), count);
            QCOMPARE(list->constLast().id, count - 1);
            QCOMPARE(list->constLast().fileName, QStringLiteral("p%1.jpg").arg(count - 1));
        } else {
            QCOMPARE(list.error(), connectionError);
        }
    }

    void cameraPowerAndFirmwareServiceReachTheLogger()
    {
        // Both calls report true, and the fake counts two power requests: a repeated request is
        // sent again, not skipped.
        QCOMPARE(WAIT_FOR_TASK(fetchTurnOnIpCamera(m_session->base(), m_session->token())), true);
        QCOMPARE(WAIT_FOR_TASK(fetchTurnOnIpCamera(m_session->base(), m_session->token())), true);
        QCOMPARE(state().area<FakeCameraState>().ipCameraPowerRequests, 2);

        // One start of the upgrade service reaches the fake, and the fake counts exactly one.
        QCOMPARE(WAIT_FOR_TASK(startUpgradeService(m_session->base(), m_session->token())), true);
        QCOMPARE(state().area<FakeFirmwareState>().upgradeServiceStarts, 1);
    }
};

// Runs each private slot of the class, with init and cleanup around every test function and every
// data row.
QTEST_MAIN(TestUserLogImageRequests)
#include "tst_user_log_image_requests.moc"
