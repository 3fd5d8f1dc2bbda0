/*
 * Runs each routine that changes something on a fake logger twice, once where the logger closes
 * the connection without answering and once where it answers, then counts the requests that
 * arrived at that routine's path. init gives each row a fresh session with one extra user, and
 * cleanup drops the session again. The data function pairs each routine name with its path, and
 * actingRoutines maps the same names to lambdas that call the request functions with the session's
 * base and token. The names in both lists must match, because the test looks up the routine by its
 * row's name.
 */
#include "api/device_manager/camera_requests.h"
#include "api/device_manager/firmware_requests.h"
#include "api/device_manager/gate_controller_requests.h"
#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/status_requests.h"
#include "api/device_manager/system_user_requests.h"
#include "routes/fake_firmware_state.h"
#include "support/logger_session.h"
#include "support/task_wait.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text every row with a closed connection expects as its failure. The firmware lambda also
// returns it when the outcome carries no status code.
const QString connectionError = QStringLiteral("Bağlantı hatası!");

// A file of the given bytes in the test's own folder.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // An open failure or a short write gives an empty path instead of the file's path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

} // namespace

// A logger may carry a request out and then lose the connection before it answers. Whatever
// changes something on the logger must not then reach it a second time.
class TestWriteOnce : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every row, so logged requests and faults from one row never reach the next.
    std::unique_ptr<LoggerSession> m_session;
    // One folder for the whole test object; each call of actingRoutines writes its files into it
    // again.
    QTemporaryDir m_folder;

    // The routines that make the logger act, by name: every write, and the reads that take a photo,
    // start a video or power the cameras.
    Routines actingRoutines()
    {
        // Called once per row, so the three files are rewritten each time: 70,000 bytes of
        // package, a short signature and a 5,000-byte table.
        const QString package = writeFile(m_folder, QStringLiteral("firmware.tar.gz"), QByteArray(70'000, 'p'));
        const QString signature = writeFile(m_folder, QStringLiteral("firmware.sign"), "signature");
        const QString table = writeFile(m_folder, QStringLiteral("table.db"), QByteArray(5'000, 't'));
        SystemUser user;
        // A fixed creation time keeps the user payload the same on every run.
        user.createdAt = QDateTime::fromSecsSinceEpoch(1'720'000'000, Qt::UTC);
        user.username = QStringLiteral("new-operator");
        user.password = QStringLiteral("first-password");
        user.userType = 3;
        return {
            { QStringLiteral("PUT with a body"),
                [](const QString &base, const QString &token) {
                    const StationSettings settings { QStringLiteral("D12A031"), QStringLiteral("12-03-1201"),
                        QStringLiteral("Dere"), QStringLiteral("uuid") };
                    return failureOf(WAIT_FOR_TASK(fetchEditStationSettings(base, token, settings)));
                } },
            { QStringLiteral("POST with JSON"),
                [user](const QString &base, const QString &token) {
                    return failureOf(WAIT_FOR_TASK(fetchSystemUserCreate(base, token, user)));
                } },
            { QStringLiteral("gate command"),
                [](const QString &base, const QString &token) {
                    return failureOf(WAIT_FOR_TASK(fetchStopGateMovement(base, token, 1)));
                } },
            { QStringLiteral("bodiless POST"),
                [](const QString &base, const QString &token) {
                    return failureOf(WAIT_FOR_TASK(startUpgradeService(base, token)));
                } },
            { QStringLiteral("DELETE"),
                [](const QString &base, const QString &token) {
                    return failureOf(WAIT_FOR_TASK(fetchSystemUserDelete(base, token, 2)));
                } },
            { QStringLiteral("multipart upload"),
                [table](const QString &base, const QString &token) {
                    return failureOf(WAIT_FOR_TASK(
                        uploadKeyValueTableFile(base, token, table, QStringLiteral("a_b"), SendProgress())));
                } },
            { QStringLiteral("firmware upload"),
                [package, signature](const QString &base, const QString &token) -> std::optional<QString> {
                    // Firmware upload yields an outcome rather than something failureOf reads, so
                    // it is mapped here. Accepted means no failure, a status code such as 500
                    // becomes "500", and no code gives the connection error text.
                    const UpdatePackageUpload upload { QStringLiteral("update-secret"), package, QStringLiteral("c_d"),
                        signature };
                    const UpdatePackageOutcome outcome
                        = WAIT_FOR_TASK(uploadUpdatePackage(base, token, upload, SendProgress()));
                    if (outcome.accepted) {
                        return std::nullopt;
                    }
                    return outcome.code ? QString::number(*outcome.code) : connectionError;
                } },
            { QStringLiteral("take a picture"),
                [](const QString &base, const QString &token) {
                    return failureOf(WAIT_FOR_TASK(fetchStoredImageStartTakePicture(base, token)));
                } },
            { QStringLiteral("start a video"),
                [](const QString &base, const QString &token) {
                    return failureOf(WAIT_FOR_TASK(fetchStoredImageStartTakeVideo(base, token)));
                } },
            { QStringLiteral("camera power"),
                [](const QString &base, const QString &token) {
                    return failureOf(WAIT_FOR_TASK(fetchTurnOnIpCamera(base, token)));
                } },
        };
    }

private Q_SLOTS:
    void init()
    {
        // Fails the row before a session exists if the temporary folder could not be made.
        QVERIFY(m_folder.isValid());
        m_session = std::make_unique<LoggerSession>();
        // Account 2, for the DELETE.
        m_session->logger().addUser(QStringLiteral("operator"), QStringLiteral("secret"), 3);
    }

    // Destroying the session here means the next init starts with an empty request log and no
    // faults.
    void cleanup() { m_session.reset(); }

    void actionReachesTheLoggerAtMostOnce_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("connectionEnds");

        // Each path is compared exactly with the logged raw path, so it must match what the
        // routine sends, including the id 2 for the DELETE.
        const QList<std::pair<QString, QString>> actions {
            { QStringLiteral("PUT with a body"), QStringLiteral("/api/v1/station-settings") },
            { QStringLiteral("POST with JSON"), QStringLiteral("/api/v1/system-users") },
            { QStringLiteral("gate command"), QStringLiteral("/api/v1/gate-controller-module/stop-gate-movement") },
            { QStringLiteral("bodiless POST"), QStringLiteral("/api/v1/start-update-firmware-software-service") },
            { QStringLiteral("DELETE"), QStringLiteral("/api/v1/system-users/2") },
            { QStringLiteral("multipart upload"), QStringLiteral("/api/v1/upload-key-value-table-file") },
            { QStringLiteral("firmware upload"), QStringLiteral("/api/v1/upload-update-package-file") },
            { QStringLiteral("take a picture"), QStringLiteral("/api/v1/stored-images/take-picture") },
            { QStringLiteral("start a video"), QStringLiteral("/api/v1/stored-images/start-take-video") },
            { QStringLiteral("camera power"), QStringLiteral("/api/v1/turn-on-ip-camera") },
        };
        for (const auto &[routine, path] : actions) {
            // Two rows per routine, so ten routines give twenty rows, named like "DELETE,
            // connection ends" and "DELETE, answered".
            QTest::addRow("%s, connection ends", qPrintable(routine)) << routine << path << true;
            QTest::addRow("%s, answered", qPrintable(routine)) << routine << path << false;
        }
    }

    void actionReachesTheLoggerAtMostOnce()
    {
        QFETCH(QString, routine);
        QFETCH(QString, path);
        QFETCH(bool, connectionEnds);
        // Only the faulted rows make the logger close on this path; all other rows get a normal
        // answer.
        if (connectionEnds) {
            m_session->logger().setFault(path, FakeFault::closeWithoutAnswer());
        }

        // The routines are built anew for each row, and only the one named by the row is run.
        const std::optional<QString> failure = actingRoutines().value(routine)(m_session->base(), m_session->token());

        // An answered row must succeed with no failure; a closed row must report exactly the
        // connection error, not a status code.
        QCOMPARE(failure, connectionEnds ? std::optional<QString>(connectionError) : std::nullopt);
        int received = 0;
        // Counts every logged request on this path, whatever else the session sent to the logger.
        for (const FakeRequest &request : m_session->logger().requests()) {
            received += QString::fromLatin1(request.rawPath) == path ? 1 : 0;
        }
        // Exactly one in both cases: zero means the request never got there, and two means it was
        // sent again after the connection closed.
        QCOMPARE(received, 1);
    }
};

// Runs the test without a GUI application.
QTEST_GUILESS_MAIN(TestWriteOnce)
#include "tst_write_once.moc"
