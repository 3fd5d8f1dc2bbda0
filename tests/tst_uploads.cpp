#include "api/device_manager/firmware_requests.h"
#include "api/device_manager/key_value_table_requests.h"
#include "api/http/multipart_form.h"
#include "api/http/request_canceller.h"
#include "routes/fake_firmware_state.h"
#include "routes/fake_key_value_table_state.h"
#include "support/checked_value.h"
#include "support/logger_session.h"
#include "support/task_wait.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(FakeFault)
Q_DECLARE_METATYPE(std::chrono::milliseconds)

namespace {

const QString connectionError = QStringLiteral("Bağlantı hatası!");
const QString uploadPath = QStringLiteral("/api/v1/test-upload");
const QString packagePath = QStringLiteral("/api/v1/upload-update-package-file");
const QString tablePath = QStringLiteral("/api/v1/upload-key-value-table-file");
constexpr std::chrono::milliseconds silenceLimit { 300 };
// The firmware package's own, longer wait for the logger's answer in these tests.
constexpr std::chrono::milliseconds packageAnswerLimit { 1500 };
// How long a test waits for an upload that must end by itself.
constexpr std::chrono::milliseconds uploadBound { 30'000 };

} // namespace

class TestUploads : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<LoggerSession> m_session;
    std::unique_ptr<QTemporaryDir> m_folder;

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_folder->filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    LoggerRequest uploadRequest(std::shared_ptr<MultipartForm> form)
    {
        LoggerRequest request(QByteArrayLiteral("POST"), uploadPath, HeaderKind::Read, m_session->token(), 200);
        request.form = std::move(form);
        return request;
    }

    UpdatePackageUpload packageUpload(const QString &password = QStringLiteral("update-secret"))
    {
        return { password, writeFile(QStringLiteral("firmware.tar.gz"), "package bytes"), QStringLiteral("0c6f_uuid"),
            writeFile(QStringLiteral("firmware v2.sign"), "signature bytes") };
    }

    UpdatePackageOutcome sendPackage(const UpdatePackageUpload &upload)
    {
        return WAIT_FOR_TASK(uploadUpdatePackage(m_session->base(), m_session->token(), upload, SendProgress()));
    }

    // A column "path": the two uploads, by the path each goes to.
    static void uploadKinds()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("firmware package") << packagePath;
        QTest::newRow("key/value table") << tablePath;
    }

    // Sends the upload of that path with the given file and short limits (the body's silence; the
    // answer's time, which for the table is the same standard limit); none when the logger accepted
    // it, else the failure. The test fails when the upload does not end by itself.
    // `silence` bounds each pause while the body goes out, and the key/value table's answer too;
    // the firmware package waits for its answer `packageLimit`.
    std::optional<QString> sendWithSilenceLimit(const QString &path, const QByteArray &bytes,
        std::chrono::milliseconds silence = silenceLimit,
        std::chrono::milliseconds packageLimit = packageAnswerLimit)
    {
        const QString file = writeFile(QStringLiteral("upload"), bytes);
        if (path == packagePath) {
            UpdatePackageUpload upload = packageUpload();
            upload.packagePath = file;
            upload.sendSilenceLimit = silence;
            upload.answerTimeLimit = packageLimit;
            const UpdatePackageOutcome outcome = WAIT_FOR_TASK_WITH_TIMEOUT(
                uploadUpdatePackage(m_session->base(), m_session->token(), upload, SendProgress()), uploadBound);
            return outcome.accepted ? std::nullopt : std::optional<QString>(connectionError);
        }
        RequestTimeLimits::set(silence, silence);
        return failureOf(WAIT_FOR_TASK_WITH_TIMEOUT(
            uploadKeyValueTableFile(m_session->base(), m_session->token(), file, QStringLiteral("t"), {}), uploadBound));
    }

private Q_SLOTS:
    void init()
    {
        m_session = std::make_unique<LoggerSession>();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup()
    {
        m_session.reset();
        m_folder.reset();
        RequestTimeLimits::reset();
    }

    void multipartBodyIsSentByteForByte()
    {
        auto form = std::make_shared<MultipartForm>("XyZ");
        form->addField(QStringLiteral("auth"), QStringLiteral("şifre 1"));
        // Content that looks like a delimiter stays content.
        QVERIFY(form->addFile(QStringLiteral("update_package"), QStringLiteral("a_b"),
            writeFile(QStringLiteral("p"), QByteArray("\x00\xFF\r\n--XyZ\r\n", 10))));
        QVERIFY(form->addFile(QStringLiteral("update_signature"), QStringLiteral("fw \"2\"\r\n.sign"),
            writeFile(QStringLiteral("s"), "sig"), "application/x-sign"));
        QVERIFY(form->addFile(QStringLiteral("empty"), QStringLiteral("e"), writeFile(QStringLiteral("e"), {})));
        m_session->answer(uploadPath, 200, {});

        QVERIFY(WAIT_FOR_TASK(requestUploaded(m_session->base(), uploadRequest(form))));

        const FakeRequest request = m_session->logger().lastRequest();
        const QByteArray expected = QByteArray("--XyZ\r\n"
                                               "Content-Disposition: form-data; name=\"auth\"\r\n"
                                               "\r\n"
                                               "\xC5\x9F"
                                               "ifre 1\r\n"
                                               "--XyZ\r\n"
                                               "Content-Disposition: form-data; name=\"update_package\"; "
                                               "filename=\"a_b\"\r\n"
                                               "Content-Type: application/octet-stream\r\n"
                                               "\r\n")
            + QByteArray("\x00\xFF\r\n--XyZ\r\n", 10)
            + "\r\n--XyZ\r\n"
              "Content-Disposition: form-data; name=\"update_signature\"; filename=\"fw %222%22%0D%0A.sign\"\r\n"
              "Content-Type: application/x-sign\r\n"
              "\r\n"
              "sig\r\n"
              "--XyZ\r\n"
              "Content-Disposition: form-data; name=\"empty\"; filename=\"e\"\r\n"
              "Content-Type: application/octet-stream\r\n"
              "\r\n"
              "\r\n"
              "--XyZ--\r\n";
        QCOMPARE(request.body, expected);
        QCOMPARE(request.header("Content-Type"), QByteArrayLiteral("multipart/form-data; boundary=XyZ"));
        QCOMPARE(request.header("Content-Length"), QByteArray::number(expected.size()));
        QCOMPARE(request.header("Authorization"), m_session->token().toUtf8());
    }

    // The progress is told on the thread that sent the request, where a screen's callback may touch
    // its widgets, though the body goes out from the request thread.
    void sendProgressReachesTheWholeBody()
    {
        auto form = std::make_shared<MultipartForm>();
        QVERIFY(form->addFile(
            QStringLiteral("f"), QStringLiteral("f"), writeFile(QStringLiteral("big"), QByteArray(3'000'000, 'b'))));
        LoggerRequest request = uploadRequest(form);
        struct Told
        {
            QList<std::pair<qint64, qint64>> steps;
            QSet<QThread *> threads;
        };
        // Shared with the callback, which the request holds until it has ended.
        const auto told = std::make_shared<Told>();
        request.sendProgress = [told](qint64 sent, qint64 total) {
            told->steps.append({ sent, total });
            told->threads.insert(QThread::currentThread());
        };
        m_session->answer(uploadPath, 200, {});

        QVERIFY(WAIT_FOR_TASK(requestUploaded(m_session->base(), request)));

        const qint64 length = m_session->logger().lastRequest().body.size();
        const QList<std::pair<qint64, qint64>> &progress = told->steps;
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), std::make_pair(length, length));
        for (qsizetype i = 1; i < progress.size(); ++i) {
            QVERIFY(progress.at(i).first > progress.at(i - 1).first);
            QCOMPARE(progress.at(i).second, length);
        }
        QCOMPARE(told->threads, QSet<QThread *> { QThread::currentThread() });
    }

    void packageUploadHasNoTimeLimit()
    {
        RequestTimeLimits::set(200ms, 200ms);
        m_session->logger().setFault(packagePath, FakeFault::delayed(800ms));
        QVERIFY(sendPackage(packageUpload()).accepted);
    }

    // A logger that takes its time to store a body it has received whole is waited for: the
    // package as long as its own answer limit, longer than its body's silence limit; the table as
    // long as the standard limit. One that stops taking the body in is not.
    void uploadAwaitsALateAnswer_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::chrono::milliseconds>("delay");
        QTest::newRow("firmware package") << packagePath << silenceLimit * 3;
        QTest::newRow("key/value table") << tablePath << silenceLimit / 2;
    }

    void uploadAwaitsALateAnswer()
    {
        QFETCH(QString, path);
        QFETCH(std::chrono::milliseconds, delay);
        m_session->logger().setFault(path, FakeFault::delayed(delay));
        QCOMPARE(sendWithSilenceLimit(path, "small body"), std::nullopt);
        QCOMPARE(m_session->logger().requests().size(), 1);
    }

    // Once the logger has taken the body, the upload's answer must arrive whole within its own
    // bound: one that never comes, stops halfway or trickles, however often a byte comes, ends then.
    void uploadAnswerEndsWithinItsBound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<std::chrono::milliseconds>("limit");

        // Its head, then nothing more.
        const FakeFault halfway = FakeFault::reply(
            FakeResponse::stream(200, "application/json", { QByteArray("{") }, std::chrono::hours(1), false));
        // Far more often than either limit: no pause in it is long.
        constexpr std::chrono::milliseconds trickle { 40 };
        const FakeFault byteByByte = FakeFault::reply(FakeResponse::trickled(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", trickle));
        const FakeFault interimHeads = FakeFault::reply(FakeResponse::endlessInterimHeads(trickle));
        const FakeFault slowBody = FakeFault::reply(
            FakeResponse::stream(200, "application/json", QList<QByteArray>(200, QByteArray(" ")), trickle, false));
        for (const auto &[name, path, limit] : { std::tuple("firmware package", packagePath, packageAnswerLimit),
                 std::tuple("key/value table", tablePath, silenceLimit) }) {
            const QByteArray kind(name);
            QTest::newRow(QByteArray(kind + ", no answer").constData()) << path << FakeFault::noAnswer() << limit;
            QTest::newRow(QByteArray(kind + ", stops halfway").constData()) << path << halfway << limit;
            QTest::newRow(QByteArray(kind + ", a byte at a time").constData()) << path << byteByByte << limit;
            QTest::newRow(QByteArray(kind + ", 100 Continue over and over").constData())
                << path << interimHeads << limit;
            QTest::newRow(QByteArray(kind + ", a body of a byte at a time").constData()) << path << slowBody << limit;
        }
    }

    void uploadAnswerEndsWithinItsBound()
    {
        QFETCH(QString, path);
        QFETCH(FakeFault, fault);
        QFETCH(std::chrono::milliseconds, limit);
        m_session->logger().setFault(path, fault);
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(sendWithSilenceLimit(path, "small body"), connectionError);
        // A timer may fire up to 5 % early.
        QVERIFY2(waited.elapsed() >= limit.count() * 9 / 10 && waited.elapsed() < limit.count() + 5'000,
            qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(m_session->logger().requests().size(), 1);
    }

    // A logger on a slow link takes the body far more slowly than the connection's buffers take it:
    // the wait for its answer starts once it has taken the last byte, not once the buffers have, so
    // an answer limit shorter than the time the buffers' bytes take to reach it still holds.
    void slowReaderIsWaitedFor_data() { uploadKinds(); }

    void slowReaderIsWaitedFor()
    {
        QFETCH(QString, path);
        constexpr qint64 rate = 1024 * 1024;
        constexpr std::chrono::milliseconds answerLimit { 1000 };
        m_session->logger().setFault(path, FakeFault::readSlowly(rate));
        QElapsedTimer waited;
        waited.start();
        // The body's pauses get the same second as the answer: on a busy machine the slow logger's
        // reads, a few each tenth of a second, may well pause for longer than the usual 300 ms.
        QCOMPARE(sendWithSilenceLimit(path, QByteArray(3 * rate, 'b'), answerLimit, answerLimit), std::nullopt);
        // The body took its time: it was not the buffers that answered.
        QVERIFY2(waited.elapsed() >= 2500, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(m_session->logger().requests().size(), 1);
    }

    void uploadEndsWhenItsBodyStalls_data() { uploadKinds(); }

    void uploadEndsWhenItsBodyStalls()
    {
        QFETCH(QString, path);
        m_session->logger().setFault(path, FakeFault::stallBody());
        QElapsedTimer waited;
        waited.start();
        // More than the buffers between the two ends hold, so that the body cannot all go out.
        QCOMPARE(sendWithSilenceLimit(path, QByteArray(48 * 1024 * 1024, 'b')), connectionError);
        QVERIFY2(waited.elapsed() < 10'000, qPrintable(QString::number(waited.elapsed())));
        QCOMPARE(m_session->logger().requests().size(), 1);
    }

    void tableUploadCanBeCancelled_data()
    {
        QTest::addColumn<bool>("beforeSending");

        QTest::newRow("while waiting for the answer") << false;
        QTest::newRow("before it is sent") << true;
    }

    void tableUploadCanBeCancelled()
    {
        QFETCH(bool, beforeSending);
        m_session->logger().setFault(tablePath, FakeFault::noAnswer());
        const QString table = writeFile(QStringLiteral("t.db"), "table");
        RequestCanceller canceller;
        if (beforeSending) {
            canceller.cancel();
        } else {
            QTimer::singleShot(200ms, &canceller, &RequestCanceller::cancel);
        }
        QElapsedTimer elapsed;
        elapsed.start();

        const Result<void> sent = WAIT_FOR_TASK(
            uploadKeyValueTableFile(m_session->base(), m_session->token(), table, QStringLiteral("t"), {}, &canceller));
        QCOMPARE(CHECKED_ERROR(sent), connectionError);
        QVERIFY(elapsed.elapsed() < 10'000);
        QCOMPARE(m_session->logger().requests().isEmpty(), beforeSending);
    }

    // A file that shrinks after its length was announced breaks the upload off: the logger never
    // gets a body that is short or padded.
    void fileThatShrinksFailsTheUpload()
    {
        const QString path = writeFile(QStringLiteral("shrinking"), QByteArray(100'000, 's'));
        auto form = std::make_shared<MultipartForm>();
        QVERIFY(form->addFile(QStringLiteral("f"), QStringLiteral("f"), path));
        QFile(path).resize(10);

        const Result<void> sent = WAIT_FOR_TASK(requestUploaded(m_session->base(), uploadRequest(form)));
        QCOMPARE(CHECKED_ERROR(sent), connectionError);
        QVERIFY(m_session->logger().requests().isEmpty());
    }

    void updatePackageReachesTheLogger()
    {
        QByteArrayList progress;
        const UpdatePackageUpload upload = packageUpload();
        const UpdatePackageOutcome outcome = WAIT_FOR_TASK(
            uploadUpdatePackage(m_session->base(), m_session->token(), upload, [&progress](qint64 sent, qint64 total) {
                progress.append(QByteArray::number(sent) + '/' + QByteArray::number(total));
            }));
        QVERIFY(outcome.accepted);

        const FakeFirmwareState &firmware = m_session->logger().state().area<FakeFirmwareState>();
        QCOMPARE(firmware.uploads, 1);
        QCOMPARE(firmware.packageName, QByteArrayLiteral("0c6f_uuid"));
        QCOMPARE(firmware.package, QByteArrayLiteral("package bytes"));
        QCOMPARE(firmware.signatureName, QByteArrayLiteral("firmware v2.sign"));
        QCOMPARE(firmware.signature, QByteArrayLiteral("signature bytes"));

        const QList<FakeFormPart> parts = CHECKED_VALUE(m_session->logger().lastRequest().formParts());
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts.at(0).name, QByteArrayLiteral("auth"));
        QCOMPARE(parts.at(0).fileName, std::nullopt);
        QCOMPARE(parts.at(1).contentType, QByteArrayLiteral("application/octet-stream"));
        QCOMPARE(parts.at(2).contentType, QByteArrayLiteral("application/octet-stream"));
        const QByteArray total = QByteArray::number(m_session->logger().lastRequest().body.size());
        QCOMPARE(progress.last(), total + '/' + total);
    }

    void updatePackageOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("code");

        const QByteArray json = "application/json; charset=utf-8";
        QTest::newRow("200 with a body") << 200 << QByteArray("text/plain") << QByteArray("ok") << true << -1ll;
        QTest::newRow("204 without a body") << 204 << QByteArray() << QByteArray() << true << -1ll;
        QTest::newRow("size") << 400 << json << QByteArray(R"({"code":1019})") << false << 1019ll;
        QTest::newRow("general") << 500 << json << QByteArray(R"({"code":1000,"msg":"x"})") << false << 1000ll;
        QTest::newRow("unknown code") << 400 << json << QByteArray(R"({"code":77})") << false << 77ll;
        QTest::newRow("not JSON") << 400 << QByteArray("text/html") << QByteArray("<html/>") << false << -1ll;
        QTest::newRow("JSON under another type")
            << 400 << QByteArray("text/plain") << QByteArray(R"({"code":1019})") << false << -1ll;
        QTest::newRow("code as text") << 400 << json << QByteArray(R"({"code":"1019"})") << false << -1ll;
        QTest::newRow("no code") << 400 << json << QByteArray(R"({"msg":"x"})") << false << -1ll;
        QTest::newRow("no body") << 400 << QByteArray() << QByteArray() << false << -1ll;
    }

    void updatePackageOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        QFETCH(qint64, code);
        m_session->logger().setFault(packagePath, FakeFault::reply(FakeResponse::raw(status, contentType, body)));

        const UpdatePackageOutcome outcome = sendPackage(packageUpload());
        QCOMPARE(outcome.accepted, accepted);
        QCOMPARE(outcome.code, code < 0 ? std::nullopt : std::optional<qint64>(code));
    }

    void updatePackageRefusedByTheLogger_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<qint64>("maximumPackageBytes");
        QTest::addColumn<qint64>("code");

        QTest::newRow("wrong password") << QStringLiteral("guess") << 1'000ll << 1021ll;
        QTest::newRow("package too large") << QStringLiteral("update-secret") << 5ll << 1019ll;
    }

    void updatePackageRefusedByTheLogger()
    {
        QFETCH(QString, password);
        QFETCH(qint64, maximumPackageBytes);
        QFETCH(qint64, code);
        m_session->logger().state().area<FakeFirmwareState>().maximumPackageBytes = maximumPackageBytes;

        const UpdatePackageOutcome outcome = sendPackage(packageUpload(password));
        QVERIFY(!outcome.accepted);
        QCOMPARE(outcome.code, code);
    }

    void updatePackageWithAMissingFileIsNotSent()
    {
        UpdatePackageUpload upload = packageUpload();
        upload.signaturePath = m_folder->filePath(QStringLiteral("gone.sign"));
        const UpdatePackageOutcome outcome = sendPackage(upload);
        QVERIFY(!outcome.accepted);
        QCOMPARE(outcome.code, std::nullopt);
        QVERIFY(m_session->logger().requests().isEmpty());
    }

    void keyValueTableUpload_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");

        QTest::newRow("stored") << true << 0 << QString();
        QTest::newRow("refused") << true << 400 << QStringLiteral("Tablo okunamadı");
        QTest::newRow("refused without msg") << true << 500 << connectionError;
        // The file system's own text.
        QFile missing(QStringLiteral("/nonexistent/k.db"));
        missing.open(QIODevice::ReadOnly);
        QTest::newRow("file missing") << false << 0 << missing.errorString();
    }

    void keyValueTableUpload()
    {
        QFETCH(bool, fileThere);
        QFETCH(int, status);
        QFETCH(QString, failure);
        const QByteArray table = QByteArrayLiteral("SQLite format 3\0 bytes");
        const QString path
            = fileThere ? writeFile(QStringLiteral("k.db"), table) : m_folder->filePath(QStringLiteral("k.db"));
        if (status == 400) {
            m_session->logger().setFault(tablePath, FakeFault::status(400, { { "msg", "Tablo okunamadı" } }));
        } else if (status != 0) {
            m_session->answer(tablePath, status, {});
        }

        const Result<void> sent = WAIT_FOR_TASK(
            uploadKeyValueTableFile(m_session->base(), m_session->token(), path, QStringLiteral("9f3e_uuid"), {}));

        QCOMPARE(sent.has_value(), failure.isEmpty());
        if (!failure.isEmpty()) {
            QCOMPARE(sent.error(), failure);
            QCOMPARE(m_session->logger().requests().size(), fileThere ? 1 : 0);
            return;
        }
        const FakeFormPart part = CHECKED_VALUE(m_session->logger().lastRequest().formPart("key_value_table_file"));
        QCOMPARE(part.fileName, QByteArrayLiteral("9f3e_uuid"));
        QCOMPARE(part.contentType, QByteArrayLiteral("application/octet-stream"));
        QCOMPARE(m_session->logger().state().area<FakeKeyValueTableState>().uploads.value("9f3e_uuid"), table);
    }
};

QTEST_GUILESS_MAIN(TestUploads)
#include "tst_uploads.moc"
