#include "api/device_manager/authentication_requests.h"
#include "api/device_manager/camera_requests.h"
#include "api/device_manager/firmware_requests.h"
#include "api/device_manager/gate_controller_requests.h"
#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/logger_request.h"
#include "api/device_manager/record_requests.h"
#include "api/device_manager/status_requests.h"
#include "api/http/host_connection_limiter.h"
#include "api/http/http_reply_reader.h"
#include "api/http/reply_budget.h"
#include "apimodels/json_read.h"
#include "fake_logger.h"
#include "fake_proxy.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "support/checked_value.h"
#include "support/compressed.h"
#include "support/logger_session.h"
#include "support/task_wait.h"
#include "threaded_fake_logger.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

Q_DECLARE_METATYPE(FakeFault)
Q_DECLARE_METATYPE(FakeResponse)
Q_DECLARE_METATYPE(std::chrono::milliseconds)
Q_DECLARE_METATYPE(FakeProxy::ConnectAnswer)
Q_DECLARE_METATYPE(FakeTls::Certificate)
Q_DECLARE_METATYPE(std::function<QString(const QString &)>)

namespace {

const QString loginPath = QStringLiteral("/api/v1/authentication");
const QString testPath = QStringLiteral("/api/v1/test");

// How many of a batch of requests have ended, and how many of them succeeded.
struct Tally
{
    int ended = 0;
    int succeeded = 0;
};

QCoro::Task<> countReply(QCoro::Task<Result<ReplyBytes>> request, std::shared_ptr<Tally> tally)
{
    const Result<ReplyBytes> reply = co_await std::move(request);
    ++tally->ended;
    tally->succeeded += reply ? 1 : 0;
}

template <typename T> QCoro::Task<> countModel(QCoro::Task<Result<T>> request, std::shared_ptr<Tally> tally)
{
    const Result<T> model = co_await std::move(request);
    ++tally->ended;
    tally->succeeded += model ? 1 : 0;
}

// Loggers asked at once, all answering alike, with their requests' time limit.
struct Crowd
{
    enum class Answer {
        // Its bytes at once, then a byte every 500 ms for ever.
        Trickle,
        // Its bytes at once, whole.
        Whole,
        // A JSON document of its bytes at once, read into a model: room is set aside to read it.
        Document,
        // Never a byte.
        Silent,
    };
    int loggers = 0;
    Answer answer = Answer::Whole;
    qint64 bytes = 0;
    std::chrono::milliseconds limit { 0 };
};

// When a request went out and ended, and whether it succeeded.
struct Outcome
{
    qint64 sentAt = 0;
    qint64 endedAt = -1;
    bool succeeded = false;
};

// The clock is a copy, started when the test's was: the coroutine owns all it touches, should it
// outlive a test whose wait ran out.
QCoro::Task<> timeOutcome(QCoro::Task<bool> request, std::shared_ptr<Outcome> outcome, QElapsedTimer clock)
{
    outcome->sentAt = clock.elapsed();
    outcome->succeeded = co_await std::move(request);
    outcome->endedAt = clock.elapsed();
}

template <typename T> QCoro::Task<bool> succeeds(QCoro::Task<Result<T>> request)
{
    const Result<T> result = co_await std::move(request);
    co_return result.has_value();
}

// A port on 127.0.0.1 where nothing listens.
// A socket bound and never listened on: its port refuses every connection for as long as the socket
// lives, and no other program can take the port meanwhile, as a test running beside this one could
// take a port that was merely found free.
std::unique_ptr<QTcpSocket> refusingSocket()
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
    return socket;
}

} // namespace

Q_DECLARE_METATYPE(Crowd)

class TestRequestLayer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeLogger> m_logger;

    Result<LoginResponse> login(
        const QString &username = QStringLiteral("admin"), const QString &password = QStringLiteral("secret"))
    {
        return WAIT_FOR_TASK(fetchLogin(m_logger->baseUrl(), username, password));
    }

    // A request on a path the tests shape with faults.
    LoggerRequest testRequest(int successStatus, QByteArray method = QByteArrayLiteral("GET"))
    {
        return LoggerRequest(std::move(method), testPath, HeaderKind::Read, QStringLiteral("token"), successStatus);
    }

private Q_SLOTS:
    void init()
    {
        m_logger = std::make_unique<FakeLogger>();
        QVERIFY(m_logger->start());
        m_logger->addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
    }

    void cleanup()
    {
        qunsetenv("http_proxy");
        qunsetenv("no_proxy");
        // An application proxy, even the default one, turns the system's settings off: they are
        // turned on again, as the application has them.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::DefaultProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        m_logger.reset();
        RequestTimeLimits::reset();
        ReplyBudget::reset();
        AppLocalizations::setCurrentLanguage(QString());
    }

    void defaultTimeLimits()
    {
        QCOMPARE(RequestTimeLimits::standard(), 30s);
        QCOMPARE(RequestTimeLimits::probe(), 10s);
    }

    void loginSendsExactlyTheLoginRequest()
    {
        const Result<LoginResponse> response = login(QStringLiteral("admin"), QStringLiteral("secret"));
        QVERIFY(response.has_value());
        QCOMPARE(response->username, QStringLiteral("admin"));
        QCOMPARE(response->userType, 1);
        QCOMPARE(m_logger->state().userForToken(response->token)->username, QStringLiteral("admin"));

        QCOMPARE(m_logger->requests().size(), 1);
        const FakeRequest request = m_logger->lastRequest();
        QCOMPARE(request.method, QByteArrayLiteral("POST"));
        QCOMPARE(request.target, QByteArrayLiteral("/api/v1/authentication"));
        QCOMPARE(request.header("Content-Type"), QByteArrayLiteral("application/json; charset=UTF-8"));
        QCOMPARE(request.body, QByteArrayLiteral(R"({"username":"admin","password":"secret"})"));
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("Connection"), QByteArrayLiteral("close"));
        QCOMPARE(request.header("Accept-Encoding"), QByteArrayLiteral("gzip, deflate"));
        // The application and its version.
        QVERIFY2(QRegularExpression(QStringLiteral("^Stelvane/\\d+(\\.\\d+)+$"))
                     .match(QString::fromLatin1(request.header("User-Agent")))
                     .hasMatch(),
            request.header("User-Agent").constData());
        // The port typed with the address stays in the URL.
        QCOMPARE(request.header("Host"), m_logger->address().toUtf8());
    }

    void loginTextsTravelAsUtf8()
    {
        m_logger->addUser(QStringLiteral("Şule"), QStringLiteral("çığ\"\\"), 3);
        const Result<LoginResponse> response = login(QStringLiteral("Şule"), QStringLiteral("çığ\"\\"));
        QVERIFY(response.has_value());
        QCOMPARE(response->username, QStringLiteral("Şule"));
        QCOMPARE(m_logger->lastRequest().json()["password"].get<std::string>(), std::string("çığ\"\\"));
    }

    void loginResponse_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("userType");

        QTest::newRow("type 2") << QByteArray(R"({"username":"u","token":"t","user_type":2})") << true << 2;
        QTest::newRow("type missing: lowest rights") << QByteArray(R"({"username":"u","token":"t"})") << true << 3;
        QTest::newRow("type null: lowest rights")
            << QByteArray(R"({"username":"u","token":"t","user_type":null})") << true << 3;
        QTest::newRow("type as real") << QByteArray(R"({"username":"u","token":"t","user_type":2.0})") << false << 0;
        QTest::newRow("type as text") << QByteArray(R"({"username":"u","token":"t","user_type":"2"})") << false << 0;
        QTest::newRow("token missing") << QByteArray(R"({"username":"u","user_type":1})") << false << 0;
        QTest::newRow("token null") << QByteArray(R"({"username":"u","token":null,"user_type":1})") << false << 0;
        QTest::newRow("user name a number") << QByteArray(R"({"username":5,"token":"t","user_type":1})") << false << 0;
        QTest::newRow("an array") << QByteArray(R"([{"username":"u","token":"t"}])") << false << 0;
        QTest::newRow("not JSON") << QByteArray("<html>OK</html>") << false << 0;
        QTest::newRow("empty body") << QByteArray() << false << 0;
    }

    void loginResponse()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        QFETCH(int, userType);
        m_logger->setFault(
            loginPath, FakeFault::reply(FakeResponse::raw(200, "application/json; charset=utf-8", body)));

        const Result<LoginResponse> response = login();
        QCOMPARE(response.has_value(), succeeds);
        if (succeeds) {
            QCOMPARE(response->username, QStringLiteral("u"));
            QCOMPARE(response->token, QStringLiteral("t"));
            QCOMPARE(response->userType, userType);
        } else {
            QCOMPARE(response.error(), QStringLiteral("Bağlantı hatası!"));
        }
    }

    // The token goes out with every later request: one longer than any logger gives is refused,
    // counted in the bytes it takes there.
    void tokenLength_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("failure");

        const QString english
            = QStringLiteral("The access token the logger gave is too long (over 8 KB); you are not logged in.");
        QTest::newRow("8 KB") << QString(8192, QLatin1Char('t')) << QStringLiteral("en") << QString();
        QTest::newRow("a byte more") << QString(8193, QLatin1Char('t')) << QStringLiteral("en") << english;
        QTest::newRow("8 KB in two-byte letters") << QString(4096, QChar(0x15F)) << QStringLiteral("en") << QString();
        QTest::newRow("one two-byte letter more") << QString(4097, QChar(0x15F)) << QStringLiteral("en") << english;
        QTest::newRow("a byte more, in Turkish")
            << QString(8193, QLatin1Char('t')) << QStringLiteral("tr")
            << QStringLiteral("Cihazın verdiği erişim anahtarı çok uzun (8 KB üzeri); giriş yapılmadı.");
        // A login's reply is a few keys: one of megabytes is not read at all.
        QTest::newRow("10 MB, in Turkish") << QString(10 * 1024 * 1024, QLatin1Char('t')) << QStringLiteral("tr")
                                           << QStringLiteral("Cihazın yanıtı çok büyük (64 KB üzeri)");
    }

    void tokenLength()
    {
        QFETCH(QString, token);
        QFETCH(QString, language);
        QFETCH(QString, failure);
        AppLocalizations::setCurrentLanguage(language);
        nlohmann::ordered_json answer { { "username", "u" }, { "token", token.toStdString() }, { "user_type", 1 } };
        m_logger->setFault(loginPath, FakeFault::reply(FakeResponse::json(200, answer)));

        const Result<LoginResponse> response = login();
        if (failure.isEmpty()) {
            QVERIFY(response.has_value());
            QCOMPARE(response->token, token);
        } else {
            QVERIFY(!response.has_value());
            QCOMPARE(response.error(), failure);
        }
    }

    void loginResponseWritesItsKeysInOrder()
    {
        const LoginResponse response { QStringLiteral("u"), QStringLiteral("t"), 2 };
        QCOMPARE(response.toJson().dump(), std::string(R"({"username":"u","token":"t","user_type":2})"));
    }

    void wrongPasswordFailsWithTheLoggersText()
    {
        const Result<LoginResponse> response = login(QStringLiteral("admin"), QStringLiteral("wrong"));
        QVERIFY(!response.has_value());
        QCOMPARE(response.error(), QStringLiteral("Kullanıcı adı veya şifre hatalı"));
    }

    // Any status but the routine's one success status is a refusal, told by its "msg" if it has one.
    void refusal_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");

        const QString connectionError = QStringLiteral("Bağlantı hatası!");
        QTest::newRow("401 with msg") << 401 << QByteArray(R"({"msg":"Şifre yanlış"})")
                                      << QStringLiteral("Şifre yanlış");
        QTest::newRow("401 without body") << 401 << QByteArray() << connectionError;
        QTest::newRow("401 msg null") << 401 << QByteArray(R"({"msg":null})") << connectionError;
        QTest::newRow("401 without msg") << 401 << QByteArray(R"({"error":"x"})") << connectionError;
        QTest::newRow("500 not JSON") << 500 << QByteArray("Internal error") << connectionError;
        QTest::newRow("400 an array") << 400 << QByteArray(R"(["msg"])") << connectionError;
        QTest::newRow("2xx that is not the success status")
            << 201 << QByteArray(R"({"msg":"Oluşturuldu"})") << QStringLiteral("Oluşturuldu");
        QTest::newRow("204 where 200 is expected") << 204 << QByteArray() << connectionError;
        // A message is shown as it comes, so it is cut to what a message can show.
        QTest::newRow("msg of 60 KB") << 400 << QByteArray(R"({"msg":")" + QByteArray("ş").repeated(30'000) + R"("})")
                                      << QString(499, QChar(0x015F)) + QChar(0x2026);
        QTest::newRow("msg of 60 KB, not a text")
            << 400 << QByteArray(R"({"msg":[")" + QByteArray(60'000, 'x') + R"("]})")
            << QStringLiteral("[\"") + QString(497, QLatin1Char('x')) + QChar(0x2026);
        // A login's reply is a few keys: one past its cap is not read at all.
        QTest::newRow("msg of 1 MB") << 400 << QByteArray(R"({"msg":")" + QByteArray(1'000'000, 'x') + R"("})")
                                     << replyTooLargeText(LoggerRequest::acknowledgementMaximumBodyBytes);
        QTest::newRow("msg as long as is shown")
            << 400 << QByteArray(R"({"msg":")" + QByteArray(500, 'x') + R"("})") << QString(500, QLatin1Char('x'));
        // The message is read by the document's structure: only the top-level "msg" counts, the
        // last one when there are several, and the whole document must still be JSON.
        QTest::newRow("msg twice: the last")
            << 400 << QByteArray(R"({"msg":"first","msg":"last"})") << QStringLiteral("last");
        QTest::newRow("msg only inside another key")
            << 400 << QByteArray(R"({"error":{"msg":"inner"}})") << connectionError;
        QTest::newRow("msg a number") << 400 << QByteArray(R"({"code":7,"msg":75.0})") << QStringLiteral("75.0");
        QTest::newRow("msg an object") << 400 << QByteArray(R"({"msg":{"b":[1,true,null],"a":"x"}})")
                                       << QStringLiteral(R"({"b":[1,true,null],"a":"x"})");
        QByteArray numbers;
        for (int number = 0; number < 5000; ++number) {
            numbers += (number > 0 ? "," : "") + QByteArray::number(number);
        }
        QTest::newRow("msg a list of 5,000 numbers") << 400 << QByteArray(R"({"msg":[)" + numbers + "]}")
                                                     << Tools::shortened(QString::fromLatin1("[" + numbers + "]"));
        QTest::newRow("msg, then a broken document")
            << 400 << QByteArray(R"({"msg":"Şifre yanlış","rest":[1,2)") << connectionError;
        QTest::newRow("msg beside values nested too deeply")
            << 400 << QByteArray(R"({"msg":"x","deep":)" + QByteArray(150, '[') + QByteArray(150, ']') + "}")
            << connectionError;
    }

    void refusal()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_logger->setFault(
            loginPath, FakeFault::reply(FakeResponse::raw(status, "application/json; charset=utf-8", body)));

        const Result<LoginResponse> response = login();
        QVERIFY(!response.has_value());
        QCOMPARE(response.error(), text);
    }

    // The exchange runs on the request thread: the request goes out, and its reply is read, while
    // the thread that sent it is busy and its event loop does not turn.
    void exchangeGoesOnWhileTheCallerIsBusy()
    {
        const QByteArray document = R"({"values":[)" + QByteArray("1,").repeated(1'000'000) + "1]}";
        ThreadedFakeLogger logger([document](FakeLogger &fake) {
            fake.setFault(testPath, FakeFault::reply(FakeResponse::raw(200, "application/json", document)));
        });
        QVERIFY(logger.startAndWait());
        QCoro::Task<LoggerReply> sending = sendLoggerRequest(logger.baseUrl(), testRequest(200));
        int requests = 0;
        QElapsedTimer waited;
        waited.start();
        while (requests == 0 && waited.elapsed() < 20'000) {
            // No event of this thread is handled meanwhile.
            QThread::msleep(20);
            logger.runOnLogger([&requests](FakeLogger &fake) { requests = int(fake.requests().size()); });
        }
        QCOMPARE(requests, 1);
        const LoggerReply reply = WAIT_FOR_TASK(std::move(sending));
        QVERIFY(reply.received);
        QCOMPARE(reply.body, document);
    }

    // The reply text is decoded by the Content-Type's charset.
    void charset_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");

        const QByteArray utf8 = QStringLiteral(R"({"msg":"Şifre geçersiz"})").toUtf8();
        const QByteArray latin1 = QStringLiteral(R"({"msg":"Geçersiz"})").toLatin1();
        const QString connectionError = QStringLiteral("Bağlantı hatası!");
        QTest::newRow("named UTF-8") << QByteArray("application/json; charset=utf-8") << utf8
                                     << QStringLiteral("Şifre geçersiz");
        QTest::newRow("named UTF-8 after a byte order mark")
            << QByteArray("application/json; charset=utf-8") << QByteArray("\xEF\xBB\xBF") + utf8
            << QStringLiteral("Şifre geçersiz");
        QTest::newRow("quoted charset") << QByteArray("application/json;charset=\"UTF-8\"") << utf8
                                        << QStringLiteral("Şifre geçersiz");
        QTest::newRow("JSON without charset is UTF-8")
            << QByteArray("application/json") << utf8 << QStringLiteral("Şifre geçersiz");
        QTest::newRow("JSON without charset, not UTF-8: Latin-1")
            << QByteArray("application/json") << latin1 << QStringLiteral("Geçersiz");
        QTest::newRow("other type without charset is Latin-1")
            << QByteArray("text/plain") << utf8 << QString::fromLatin1(QStringLiteral("Şifre geçersiz").toUtf8());
        QTest::newRow("no Content-Type is Latin-1") << QByteArray() << latin1 << QStringLiteral("Geçersiz");
        QTest::newRow("named Latin-1") << QByteArray("application/json; charset=ISO-8859-1") << latin1
                                       << QStringLiteral("Geçersiz");
        QTest::newRow("unknown charset is Latin-1")
            << QByteArray("application/json; charset=x-unknown") << latin1 << QStringLiteral("Geçersiz");
        QTest::newRow("named UTF-8 with invalid bytes")
            << QByteArray("application/json; charset=utf-8") << latin1 << connectionError;
    }

    void charset()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        m_logger->setFault(loginPath, FakeFault::reply(FakeResponse::raw(401, contentType, body)));

        const Result<LoginResponse> response = login();
        QVERIFY(!response.has_value());
        QCOMPARE(response.error(), text);
    }

    void successReplyIsDecodedByItsCharset()
    {
        m_logger->setFault(loginPath,
            FakeFault::reply(FakeResponse::raw(
                200, "application/json", QStringLiteral(R"({"username":"Şule","token":"t"})").toUtf8())));
        const Result<LoginResponse> response = login();
        QVERIFY(response.has_value());
        QCOMPARE(response->username, QStringLiteral("Şule"));

        m_logger->setFault(loginPath,
            FakeFault::reply(FakeResponse::raw(
                200, "application/json; charset=utf-8", QByteArray("{\"username\":\"\xC5\",\"token\":\"t\"}"))));
        QCOMPARE(CHECKED_ERROR(login()), QStringLiteral("Bağlantı hatası!"));
    }

    void redirectIsNotFollowed()
    {
        m_logger->setFault(loginPath, FakeFault::redirect("/api/v1/elsewhere"));
        const Result<LoginResponse> response = login();
        QVERIFY(!response.has_value());
        QCOMPARE(response.error(), QStringLiteral("Bağlantı hatası!"));
        QCOMPARE(m_logger->requests().size(), 1);
    }

    void transportFailures_data()
    {
        QTest::addColumn<QString>("baseAddress");
        QTest::addColumn<bool>("reset");

        QTest::newRow("reset connection") << QString() << true;
        QTest::newRow("refused connection") << QStringLiteral("http://127.0.0.1:{refusing port}") << false;
        QTest::newRow("no host") << QStringLiteral("http://") << false;
        QTest::newRow("blank in host") << QStringLiteral("http://logger one") << false;
        QTest::newRow("query in address") << QStringLiteral("http://127.0.0.1?x=") << false;
    }

    void transportFailures()
    {
        QFETCH(QString, baseAddress);
        QFETCH(bool, reset);
        if (reset) {
            m_logger->setFault(loginPath, FakeFault::reset());
            baseAddress = m_logger->baseUrl();
        }
        const std::unique_ptr<QTcpSocket> refusing = refusingSocket();
        QCOMPARE(refusing->state(), QAbstractSocket::BoundState);
        baseAddress.replace(QLatin1String("{refusing port}"), QString::number(refusing->localPort()));
        const Result<LoginResponse> response
            = WAIT_FOR_TASK(fetchLogin(baseAddress, QStringLiteral("admin"), QStringLiteral("secret")));
        QVERIFY(!response.has_value());
        QCOMPARE(response.error(), QStringLiteral("Bağlantı hatası!"));
    }

    // A document reply is capped as it arrives, with a text that says so; the cap itself passes.
    void documentReplyCap_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("announceLength");

        const qint64 cap = LoggerRequest::defaultMaximumBodyBytes;
        QTest::newRow("at the cap") << cap << true;
        QTest::newRow("one byte over, its length announced") << cap + 1 << true;
        QTest::newRow("one byte over, no length announced") << cap + 1 << false;
    }

    void documentReplyCap()
    {
        QFETCH(qint64, size);
        QFETCH(bool, announceLength);

        // One long text in a list: a valid document of exactly `size` bytes.
        FakeResponse response
            = FakeResponse::raw(200, "application/json; charset=utf-8", "[\"" + QByteArray(size - 4, 'x') + "\"]");
        response.announceLength = announceLength;
        m_logger->setFault(testPath, FakeFault::reply(response));
        // In a struct: a task of a std::expected holding the document itself does not compile with GCC 12.
        struct Text
        {
            qsizetype length = 0;
        };
        const Result<Text> document
            = WAIT_FOR_TASK(requestModel(m_logger->baseUrl(), testRequest(200), [](const Json &value) -> Result<Text> {
                  return Text { qsizetype(value.at(0).get_ref<const std::string &>().size()) };
              }));
        const bool withinCap = size <= LoggerRequest::defaultMaximumBodyBytes;
        QCOMPARE(document.has_value(), withinCap);
        if (withinCap) {
            QCOMPARE(document->length, size - 4);
        } else {
            QCOMPARE(document.error(), replyTooLargeText(LoggerRequest::defaultMaximumBodyBytes));
            QCOMPARE(document.error(), QStringLiteral("The device's reply is too large (over 16 MB)"));
        }
    }

    // Each routine reads its reply under a cap sized to what it may get: the answer to a login or
    // to a request that makes the logger act is a few keys, a read a document, a page of records
    // at most 250 records, a stored file a picture or a video. A reply that announces one byte more
    // is refused before a byte of its body is read.
    void routineCaps_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<std::function<std::optional<QString>(const QString &)>>("routine");

        const qint64 acknowledgement = LoggerRequest::acknowledgementMaximumBodyBytes;
        QTest::newRow("login") << loginPath << acknowledgement << std::function([](const QString &base) {
            return failureOf(WAIT_FOR_TASK(fetchLogin(base, QStringLiteral("admin"), QStringLiteral("secret"))));
        });
        QTest::newRow("a write") << QStringLiteral("/api/v1/station-settings") << acknowledgement
                                 << std::function([](const QString &base) {
                                        return failureOf(WAIT_FOR_TASK(
                                            fetchEditStationSettings(base, QStringLiteral("t"), StationSettings {})));
                                    });
        QTest::newRow("a command")
            << QStringLiteral("/api/v1/gate-controller-module/stop-gate-movement") << acknowledgement
            << std::function([](const QString &base) {
                   return failureOf(WAIT_FOR_TASK(fetchStopGateMovement(base, QStringLiteral("t"), 1)));
               });
        QTest::newRow("a bodiless POST")
            << QStringLiteral("/api/v1/start-update-firmware-software-service") << acknowledgement
            << std::function([](const QString &base) {
                   return failureOf(WAIT_FOR_TASK(startUpgradeService(base, QStringLiteral("t"))));
               });
        QTest::newRow("a document")
            << QStringLiteral("/api/v1/station-settings") << LoggerRequest::defaultMaximumBodyBytes
            << std::function([](const QString &base) {
                   return failureOf(WAIT_FOR_TASK(fetchStationSettings(base, QStringLiteral("t"))));
               });
        QTest::newRow("a page of records")
            << QStringLiteral("/api/v1/records") << LoggerRequest::recordPageMaximumBodyBytes
            << std::function([](const QString &base) {
                   return failureOf(
                       WAIT_FOR_TASK(fetchRecordListByData(base, QStringLiteral("t"), FetchRecordListParams {})));
               });
        QTest::newRow("a stored file")
            << QStringLiteral("/api/v1/stored-images/download-image/7") << maximumImageBytes
            << std::function([](const QString &base) {
                   return failureOf(WAIT_FOR_TASK(fetchStoredImageDownload(base, QStringLiteral("t"), 7)));
               });
    }

    void routineCaps()
    {
        QFETCH(QString, path);
        QFETCH(qint64, cap);
        QFETCH(std::function<std::optional<QString>(const QString &)>, routine);
        m_logger->setFault(path, FakeFault::reply(FakeResponse::large(200, "application/json", cap + 1, true)));
        QCOMPARE(routine(m_logger->baseUrl()), std::optional<QString>(replyTooLargeText(cap)));
        QCOMPARE(m_logger->requests().size(), 1);
    }

    // What comes around the body is bounded too, whether the request had a body or not, and the
    // body's cap holds for a write as it does for a read.
    void replyBounds_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");

        const qint64 cap = 1024 * 1024;
        const QList<QByteArray> block { QByteArray(64 * 1024, 'x') };
        for (const QByteArray &method : { QByteArrayLiteral("GET"), QByteArrayLiteral("POST") }) {
            QTest::addRow("%s, header lines without end", method.constData())
                << method << FakeResponse::endlessHeaderLines(200) << replyHeadTooLargeText();
            QTest::addRow("%s, a chunk-size line without end", method.constData())
                << method << FakeResponse::endlessChunkSizeLine(200) << replyChunkLineTooLongText();
            QTest::addRow("%s, a body without end or length", method.constData())
                << method << FakeResponse::stream(200, "application/json", block, 0ms, true) << replyTooLargeText(cap);
            QTest::addRow("%s, a chunked body without end", method.constData())
                << method << FakeResponse::chunked(200, "application/json", block, 0ms, true) << replyTooLargeText(cap);
        }
        FakeResponse hugeChunk = FakeResponse::stream(200, "application/json", { "fffffffffff\r\n" }, 0ms);
        hugeChunk.chunkPlace = FakeResponse::ChunkPlace::RawFraming;
        QTest::newRow("a chunk announced past the cap") << QByteArray("POST") << hugeChunk << replyTooLargeText(cap);
        QTest::newRow("a length announced past the cap")
            << QByteArray("POST") << FakeResponse::large(200, "application/json", cap + 1, true)
            << replyTooLargeText(cap);
    }

    void replyBounds()
    {
        QFETCH(QByteArray, method);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        m_logger->setFault(testPath, FakeFault::reply(answer));
        LoggerRequest request = testRequest(200, method);
        request.maximumBodyBytes = 1024 * 1024;

        QElapsedTimer clock;
        clock.start();
        const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(m_logger->baseUrl(), request));
        QCOMPARE(CHECKED_ERROR(reply), text);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(m_logger->requests().size(), 1);
    }

    // Servers frame their replies in lenient forms the client reads as they were meant, and in
    // forms whose body has no known end, which fail at once instead of at the time limit: the
    // server holds the connection open after each of them.
    void framing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        // The name the reply gives, or the failure's text.
        QTest::addColumn<QString>("outcome");

        const QByteArray body = QStringLiteral(R"({"name":"Şule"})").toUtf8();
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        const QByteArray json = "Content-Type: application/json; charset=utf-8\r\n";
        const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        const QString name = QStringLiteral("Şule");
        const QString broken = connectionErrorText();
        QTest::newRow("empty lines before the status line") << "\r\n\r\n" + ok + json + length + "\r\n" + body << name;
        // Read without the folded charset, the text would be taken for Latin-1.
        QTest::newRow("a Content-Type folded onto the next line")
            << ok + "Content-Type: text/plain;\r\n charset=utf-8\r\n" + length + "\r\n" + body << name;
        QTest::newRow("a Content-Type after 120 short header lines") << ok + QByteArray("X-Filler: h\r\n").repeated(120)
                + "Content-Type: text/plain; charset=utf-8\r\n" + length + "\r\n"
                + body << name;
        QTest::newRow("a list of one repeated length") << ok + json
                + "Content-Length: " + QByteArray::number(body.size()) + ", " + QByteArray::number(body.size()) + "\r\n"
                + length + "\r\n" + body << name;
        QTest::newRow("identity coding with a length, then junk")
            << ok + json + "Transfer-Encoding: identity\r\n" + length + "\r\n" + body + "<junk>" << name;
        QTest::newRow("a signed length") << ok + json + "Content-Length: +" + QByteArray::number(body.size())
                + "\r\n\r\n" + body << broken;
        QTest::newRow("two different lengths")
            << ok + json + length + "Content-Length: " + QByteArray::number(body.size() + 1) + "\r\n\r\n" + body
            << broken;
        QTest::newRow("a chunk-size line past its bound")
            << ok + json + "Transfer-Encoding: chunked\r\n\r\n1;x=" + QByteArray(HttpReplyReader::maximumLineBytes, 'e')
            << replyChunkLineTooLongText();
        // Never handed to the JSON reader as it came.
        const QByteArray gzip = compressed(body, Compression::Gzip);
        QTest::newRow("a compressed body") << ok + json
                + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(gzip.size()) + "\r\n\r\n"
                + gzip << name;
        // Told as a coding the application does not read, after the usual text.
        QTest::newRow("a body in a coding the request did not offer")
            << ok + json + "Content-Encoding: br\r\n" + length + "\r\n" + body
            << connectionErrorText(replyCodingNotReadText("br", false));
        QTest::newRow("a body in a coding unknown anywhere")
            << ok + json + "Content-Encoding: x-squash\r\n" + length + "\r\n" + body
            << connectionErrorText(replyCodingNotReadText("x-squash", false));
        const QByteArray stray = gzip + "stray";
        QTest::newRow("gzip followed by stray bytes") << ok + json
                + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(stray.size()) + "\r\n\r\n"
                + stray << connectionErrorText(replyCodingNotReadText("gzip", true));
        const QByteArray bomb
            = compressed(QByteArray(LoggerRequest::defaultMaximumBodyBytes + 1, ' '), Compression::Gzip);
        QTest::newRow("a compression bomb") << ok + json
                + "Content-Encoding: gzip\r\nContent-Length: " + QByteArray::number(bomb.size()) + "\r\n\r\n"
                + bomb << replyTooLargeText(LoggerRequest::defaultMaximumBodyBytes);
    }

    void framing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        RequestTimeLimits::set(20s, 10s);
        m_logger->setFault(testPath, FakeFault::reply(FakeResponse::verbatim(reply, true)));
        const auto readName = [](const Json &json) { return JsonRead::readString(json, "name"); };

        QElapsedTimer clock;
        clock.start();
        const Result<QString> name = WAIT_FOR_TASK(requestModel(m_logger->baseUrl(), testRequest(200), readName));
        QCOMPARE(name.has_value() ? *name : name.error(), outcome);
        QVERIFY2(clock.elapsed() < 10'000, qPrintable(QString::number(clock.elapsed())));
    }

    // Requests go by the system's proxy settings, or the application's proxy, as the platform's
    // client sent them: plain http to an HTTP proxy in absolute form, with the proxy's credentials
    // when its setting carries them; https through a CONNECT tunnel; SOCKS5 through the
    // connection's own. Loopback addresses and the hosts no_proxy names go directly. The proxy, as
    // such proxies usually are, forwards any request and refuses a tunnel to a port but 443.
    void proxies_data()
    {
        // http_proxy, "<proxy>" standing for the proxy's address; empty: not set.
        QTest::addColumn<QByteArray>("httpProxy");
        QTest::addColumn<QByteArray>("noProxy");
        // The type of an application proxy on the fake proxy; -1: none.
        QTest::addColumn<int>("applicationProxy");
        // "<port>" standing for the fake logger's port, which the proxy reaches whatever the name.
        QTest::addColumn<QString>("baseAddress");
        // The Proxy-Authorization the proxy asks for; empty: none, and none may come.
        QTest::addColumn<QByteArray>("credentials");
        // What the proxy was asked last: the method and the target as sent; empty: nothing.
        QTest::addColumn<QByteArray>("asked");
        QTest::addColumn<int>("requestsToProxy");
        QTest::addColumn<bool>("succeeds");

        const QString remote = QStringLiteral("http://logger.invalid:<port>");
        const QByteArray forwarded = "GET http://logger.invalid:<port>/api/v1/test";
        const QByteArray basic = "Basic " + QByteArray("field@corp:p:ss").toBase64();
        const QByteArray withCredentials = "http://field%40corp:p%3Ass@<proxy>";
        QTest::newRow("http_proxy: forwarded in absolute form")
            << QByteArray("http://<proxy>") << QByteArray() << -1 << remote << QByteArray() << forwarded << 1 << true;
        // Sent with the request: a request that makes the logger act goes once.
        QTest::newRow("http_proxy with a user and a password")
            << withCredentials << QByteArray() << -1 << remote << basic << forwarded << 1 << true;
        QTest::newRow("the application's HTTP proxy") << QByteArray() << QByteArray() << int(QNetworkProxy::HttpProxy)
                                                      << remote << QByteArray() << forwarded << 1 << true;
        QTest::newRow("the application's SOCKS5 proxy")
            << QByteArray() << QByteArray() << int(QNetworkProxy::Socks5Proxy) << remote << QByteArray()
            << QByteArray("SOCKS5 logger.invalid:<port>") << 1 << true;
        // The proxy's tunnel leads to a logger that speaks TLS with a certificate for that name.
        const QString secure = QStringLiteral("https://logger.invalid");
        const QByteArray tunnel = "CONNECT logger.invalid:443";
        QTest::newRow("https through a CONNECT tunnel")
            << QByteArray("http://<proxy>") << QByteArray() << -1 << secure << QByteArray() << tunnel << 1 << true;
        // Sent with the request for the tunnel, as with a forwarded request.
        QTest::newRow("https through a tunnel the proxy asks credentials for")
            << withCredentials << QByteArray() << -1 << secure << basic << tunnel << 1 << true;
        QTest::newRow("https to another port: the tunnel is refused")
            << QByteArray("http://<proxy>") << QByteArray() << -1 << QStringLiteral("https://logger.invalid:8443")
            << QByteArray() << QByteArray("CONNECT logger.invalid:8443") << 1 << false;
        // Straight to a name that is never found.
        QTest::newRow("no_proxy names the host") << QByteArray("http://<proxy>") << QByteArray("logger.invalid") << -1
                                                 << remote << QByteArray() << QByteArray() << 0 << false;
        QTest::newRow("a loopback address goes directly")
            << QByteArray("http://<proxy>") << QByteArray() << -1 << QStringLiteral("http://127.0.0.1:<port>")
            << QByteArray() << QByteArray() << 0 << true;
    }

    void proxies()
    {
        QFETCH(QByteArray, httpProxy);
        QFETCH(QByteArray, noProxy);
        QFETCH(int, applicationProxy);
        QFETCH(QString, baseAddress);
        QFETCH(QByteArray, credentials);
        QFETCH(QByteArray, asked);
        QFETCH(int, requestsToProxy);
        QFETCH(bool, succeeds);
        FakeProxy proxy;
        QVERIFY(proxy.start());
        proxy.setRequiredAuthorization(credentials);
        // Where the tunnel leads.
        FakeTls::trustAuthority();
        FakeLogger secureLogger;
        secureLogger.setTls(FakeTls::Certificate::Valid);
        QVERIFY(secureLogger.start());
        proxy.setTunnelTarget(secureLogger.port());
        const QByteArray port = QByteArray::number(m_logger->port());
        if (!httpProxy.isEmpty()) {
            qputenv("http_proxy",
                httpProxy.replace("<proxy>", QByteArray("127.0.0.1:" + QByteArray::number(proxy.port()))));
        }
        if (!noProxy.isEmpty()) {
            qputenv("no_proxy", noProxy);
        }
        if (applicationProxy >= 0) {
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::ProxyType(applicationProxy), QStringLiteral("127.0.0.1"), proxy.port()));
        }
        for (FakeLogger *logger : { m_logger.get(), &secureLogger }) {
            logger->setFault(testPath, FakeFault::reply(FakeResponse::json(200, { { "name", "Şule" } })));
        }

        const QString base = baseAddress.replace(QStringLiteral("<port>"), QString::fromLatin1(port));
        const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(base, testRequest(200)));
        QCOMPARE(reply.has_value(), succeeds);
        QCOMPARE(proxy.requests().size(), requestsToProxy);
        if (!asked.isEmpty()) {
            const FakeRequest request = proxy.requests().constLast();
            QCOMPARE(request.method + ' ' + request.target, asked.replace("<port>", port));
            QCOMPARE(request.header("Proxy-Authorization"), credentials);
            if (request.method == "CONNECT") {
                QCOMPARE(request.header("Host"), request.target);
            }
        }
        if (succeeds && asked.startsWith("CONNECT")) {
            // TLS inside the tunnel names the logger, not the proxy.
            QCOMPARE(proxy.tunnelServerNames(), QList<QByteArray> { "logger.invalid" });
        }
        if (succeeds) {
            QCOMPARE(reply->bytes, QByteArray(R"({"name":"Şule"})"));
            const FakeRequest received
                = (base.startsWith(QLatin1String("https")) ? &secureLogger : m_logger.get())->lastRequest();
            QCOMPARE(received.target, QByteArrayLiteral("/api/v1/test"));
            QCOMPARE(received.header("Host"), QUrl(base).authority().toUtf8());
            QVERIFY(!received.hasHeader("Proxy-Authorization"));
        }
    }

    // A proxy that will not carry a request is told by what it did, after the usual text: it asks
    // for a user and password, it refuses the tunnel, or its answer to the request for a tunnel goes
    // past the bounds of a reply's head (read by the client itself, within the time limit).
    void proxyTroublesAreTold_data()
    {
        // http_proxy, "<proxy>" standing for the proxy's address.
        QTest::addColumn<QByteArray>("httpProxy");
        QTest::addColumn<QString>("baseAddress");
        // The Proxy-Authorization the proxy asks for; empty: none.
        QTest::addColumn<QByteArray>("credentials");
        QTest::addColumn<FakeProxy::ConnectAnswer>("connectAnswer");
        QTest::addColumn<QString>("failure");

        const QString plain = QStringLiteral("http://logger.invalid:8080");
        const QString secure = QStringLiteral("https://logger.invalid");
        const QByteArray wanted = "Basic " + QByteArray("field:right").toBase64();
        const QByteArray withWrongCredentials = "http://field:wrong@<proxy>";
        const auto tunnel = FakeProxy::ConnectAnswer::Tunnel;
        QTest::newRow("a forwarding proxy that asks for a user and password")
            << QByteArray("http://<proxy>") << plain << wanted << tunnel
            << QStringLiteral(
                   "Bağlantı hatası! The proxy asks for its user name and password (set in the proxy setting).");
        QTest::newRow("a forwarding proxy that does not take the ones given")
            << withWrongCredentials << plain << wanted << tunnel
            << QStringLiteral(
                   "Bağlantı hatası! The proxy did not accept the user name and password of the proxy setting.");
        QTest::newRow("a tunnel the proxy asks a user and password for")
            << QByteArray("http://<proxy>") << secure << wanted << tunnel
            << QStringLiteral(
                   "Bağlantı hatası! The proxy asks for its user name and password (set in the proxy setting).");
        QTest::newRow("a tunnel refused")
            << QByteArray("http://<proxy>") << QStringLiteral("https://logger.invalid:8443") << QByteArray() << tunnel
            << QStringLiteral("Bağlantı hatası! The proxy did not open a connection to the device (status 403).");
        QTest::newRow("a tunnel answered with header lines without end")
            << QByteArray("http://<proxy>") << secure << QByteArray() << FakeProxy::ConnectAnswer::EndlessHeaderLines
            << QStringLiteral("Bağlantı hatası! The proxy's answer header is too large (over 64 KB).");
        // Bytes before the peer's TLS greeting are not the peer's: TLS never starts on them.
        QTest::newRow("a tunnel whose answer the proxy follows with bytes of its own")
            << QByteArray("http://<proxy>") << secure << QByteArray() << FakeProxy::ConnectAnswer::TunnelAfterStrayBytes
            << QStringLiteral("Bağlantı hatası!");
    }

    void proxyTroublesAreTold()
    {
        QFETCH(QByteArray, httpProxy);
        QFETCH(QString, baseAddress);
        QFETCH(QByteArray, credentials);
        QFETCH(FakeProxy::ConnectAnswer, connectAnswer);
        QFETCH(QString, failure);
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        FakeProxy proxy;
        QVERIFY(proxy.start());
        proxy.setRequiredAuthorization(credentials);
        proxy.setConnectAnswer(connectAnswer);
        proxy.setTunnelTarget(m_logger->port());
        qputenv("http_proxy", httpProxy.replace("<proxy>", QByteArray("127.0.0.1:" + QByteArray::number(proxy.port()))));
        RequestTimeLimits::set(5s, 5s);

        QElapsedTimer clock;
        clock.start();
        const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(baseAddress, testRequest(200)));
        QCOMPARE(reply.has_value() ? QString() : reply.error(), failure);
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(m_logger->requests().size(), 0);
    }

    // The certificate of an https peer is verified in the standard way, directly or inside a proxy's
    // tunnel (for the name the address has, not the proxy's); one that does not pass is told by its
    // problem, after the usual text.
    void certificateProblemsAreTold_data()
    {
        QTest::addColumn<FakeTls::Certificate>("certificate");
        QTest::addColumn<bool>("throughTunnel");
        // Empty: the request succeeds.
        QTest::addColumn<QString>("failure");

        QTest::newRow("valid") << FakeTls::Certificate::Valid << false << QString();
        QTest::newRow("self-signed") << FakeTls::Certificate::SelfSigned << false
                                     << QStringLiteral("Bağlantı hatası! The device's certificate is self-signed.");
        QTest::newRow("expired") << FakeTls::Certificate::Expired << false
                                 << QStringLiteral("Bağlantı hatası! The device's certificate has expired.");
        QTest::newRow("for another name")
            << FakeTls::Certificate::OtherName << false
            << QStringLiteral("Bağlantı hatası! The device's certificate is not for 127.0.0.1.");
        QTest::newRow("valid, behind a tunnel") << FakeTls::Certificate::Valid << true << QString();
        QTest::newRow("expired, behind a tunnel")
            << FakeTls::Certificate::Expired << true
            << QStringLiteral("Bağlantı hatası! The device's certificate has expired.");
        QTest::newRow("for another name, behind a tunnel")
            << FakeTls::Certificate::OtherName << true
            << QStringLiteral("Bağlantı hatası! The device's certificate is not for logger.invalid.");
    }

    void certificateProblemsAreTold()
    {
        QFETCH(FakeTls::Certificate, certificate);
        QFETCH(bool, throughTunnel);
        QFETCH(QString, failure);
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        FakeTls::trustAuthority();
        m_logger->setTls(certificate);
        m_logger->setFault(testPath, FakeFault::reply(FakeResponse::json(200, { { "name", "Şule" } })));
        FakeProxy proxy;
        QVERIFY(proxy.start());
        proxy.setTunnelTarget(m_logger->port());
        QString base = m_logger->baseUrl();
        if (throughTunnel) {
            qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));
            base = QStringLiteral("https://logger.invalid");
        }

        const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(base, testRequest(200)));
        QCOMPARE(reply.has_value() ? QString() : reply.error(), failure);
        QCOMPARE(m_logger->requests().size(), failure.isEmpty() ? 1 : 0);
        QCOMPARE(proxy.tunnelsOpened(), throughTunnel ? 1 : 0);
    }

    // Through a proxy's tunnel nothing of the request goes before the proxy has opened the tunnel
    // and TLS is up inside it: a login's user name and password, or an upload's body, once went to a
    // proxy that was slow to answer in the clear, right behind the request for the tunnel, and the
    // logger's handshake then failed. An upload's progress follows its body alone, from the
    // tunnel's opening.
    void tunnelIsOpenBeforeTheRequestGoes_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("a login") << false;
        QTest::newRow("an upload of a megabyte") << true;
    }

    void tunnelIsOpenBeforeTheRequestGoes()
    {
        QFETCH(bool, upload);
        FakeTls::trustAuthority();
        FakeLogger secureLogger;
        secureLogger.setTls(FakeTls::Certificate::Valid);
        QVERIFY(secureLogger.start());
        secureLogger.addUser(QStringLiteral("admin"), QStringLiteral("secret"), 1);
        FakeProxy proxy;
        QVERIFY(proxy.start());
        proxy.setTunnelTarget(secureLogger.port());
        proxy.setConnectAnswerDelay(300ms);
        qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));
        const QString base = QStringLiteral("https://logger.invalid");

        if (upload) {
            QTemporaryDir folder;
            const QString table = folder.filePath(QStringLiteral("table.db"));
            QFile file(table);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(QByteArray(1024 * 1024, 't')), 1024 * 1024);
            file.close();
            struct Step
            {
                qint64 sent;
                qint64 total;
                int tunnelsOpened;
            };
            const auto steps = std::make_shared<QList<Step>>();
            // Guarded: the request keeps its callback until it ends, which may be after a failed wait.
            const SendProgress progress = [steps, watched = QPointer<FakeProxy>(&proxy)](qint64 sent, qint64 total) {
                steps->append({ sent, total, watched ? watched->tunnelsOpened() : -1 });
            };
            const Result<void> sent = WAIT_FOR_TASK(uploadKeyValueTableFile(
                base, secureLogger.tokenFor(QStringLiteral("admin")), table, QStringLiteral("t"), progress));
            QVERIFY2(sent.has_value(), qPrintable(sent ? QString() : sent.error()));
            const qint64 length = secureLogger.lastRequest().body.size();
            QVERIFY(length > 1024 * 1024);
            QVERIFY(!steps->isEmpty());
            QCOMPARE(steps->constLast().sent, length);
            for (const Step &step : std::as_const(*steps)) {
                QCOMPARE(step.total, length);
                QVERIFY(step.sent <= length);
                QCOMPARE(step.tunnelsOpened, 1);
            }
        } else {
            const Result<LoginResponse> login = WAIT_FOR_TASK(
                fetchLogin(base, QStringLiteral("admin"), QStringLiteral("secret")));
            QVERIFY2(login.has_value(), qPrintable(login ? QString() : login.error()));
            QVERIFY(secureLogger.lastRequest().body.contains("secret"));
        }
        QCOMPARE(proxy.bytesBeforeTunnels(), QByteArray());
        QCOMPARE(proxy.tunnelServerNames(), QList<QByteArray> { "logger.invalid" });
    }

    // A plain read whose connection is dropped before a byte of its answer goes out once more; a
    // second drop fails it.
    void droppedReadIsSentOnceMore_data()
    {
        QTest::addColumn<FakeFault>("fault");
        QTest::addColumn<bool>("succeeds");

        FakeFault reset = FakeFault::reset();
        reset.times = 1;
        FakeFault closed = FakeFault::closeWithoutAnswer();
        closed.times = 1;
        QTest::newRow("reset once") << reset << true;
        QTest::newRow("closed once") << closed << true;
        reset.times = 2;
        QTest::newRow("reset twice") << reset << false;
    }

    void droppedReadIsSentOnceMore()
    {
        QFETCH(FakeFault, fault);
        QFETCH(bool, succeeds);
        m_logger->router().add(
            "GET", testPath, [](FakeContext &) { return FakeResponse::empty(200); }, FakeAccess::Open);
        m_logger->setFault(testPath, fault);

        const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(m_logger->baseUrl(), testRequest(200)));
        QCOMPARE(reply.has_value(), succeeds);
        QCOMPARE(m_logger->requests().size(), 2);
    }

    // A value that would end its header line is never written into the request.
    void tokenWithALineBreakIsNotSent()
    {
        LoggerRequest request = testRequest(200);
        request.token = QStringLiteral("t\r\nX-Injected: 1");
        const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(m_logger->baseUrl(), request));
        QCOMPARE(CHECKED_ERROR(reply), QStringLiteral("Bağlantı hatası!"));
        QCOMPARE(m_logger->acceptedConnections(), 0);
    }

    // An https address is spoken to over TLS only: a peer that answers in the clear is refused at
    // once, and the request never goes to it in the clear.
    void httpsNeedsATlsPeer()
    {
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost));
        QByteArray received;
        int connections = 0;
        connect(&plain, &QTcpServer::newConnection, &plain, [&plain, &received, &connections] {
            ++connections;
            QTcpSocket *socket = plain.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, &received] { received += socket->readAll(); });
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        });
        const QString base = QStringLiteral("https://127.0.0.1:%1").arg(plain.serverPort());
        QElapsedTimer clock;
        clock.start();
        const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(base, testRequest(200)));
        QCOMPARE(CHECKED_ERROR(reply), QStringLiteral("Bağlantı hatası!"));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // The client may drop the connection before its greeting has left, once the peer's plain
        // answer has come: what arrives, if anything, is the start of a TLS handshake.
        QTRY_VERIFY_WITH_TIMEOUT(connections > 0, 5000);
        QVERIFY2(received.isEmpty() || received.startsWith('\x16'), received.left(40).constData());
        QVERIFY(!received.contains("/api/v1/test"));
    }

    void wholeExchangeIsBounded()
    {
        RequestTimeLimits::set(300ms, 10s);
        m_logger->setFault(loginPath, FakeFault::delayed(3s));
        QElapsedTimer clock;
        clock.start();
        const Result<LoginResponse> response = login();
        QVERIFY(!response.has_value());
        QCOMPARE(response.error(), QStringLiteral("Bağlantı hatası!"));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void probe_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("available");
        QTest::newRow("401: a logger") << 401 << true;
        QTest::newRow("200: some web server") << 200 << false;
        QTest::newRow("404: some web server") << 404 << false;
        QTest::newRow("500") << 500 << false;
    }

    void probe()
    {
        QFETCH(int, status);
        QFETCH(bool, available);
        m_logger->setFault(loginPath, FakeFault::reply(FakeResponse::raw(status, "text/html", "<html></html>")));
        QCOMPARE(WAIT_FOR_TASK(checkDeviceIsAvailable(m_logger->baseUrl())), available);
    }

    void probeSendsAnEmptyLogin()
    {
        QVERIFY(WAIT_FOR_TASK(checkDeviceIsAvailable(m_logger->baseUrl())));
        const FakeRequest request = m_logger->lastRequest();
        QCOMPARE(request.method, QByteArrayLiteral("POST"));
        QCOMPARE(request.target, QByteArrayLiteral("/api/v1/authentication"));
        QCOMPARE(request.body, QByteArrayLiteral(R"({"username":"","password":""})"));
        QCOMPARE(request.header("Content-Type"), QByteArrayLiteral("application/json; charset=UTF-8"));
        QVERIFY(!request.hasHeader("Authorization"));
    }

    void probeFailuresGiveFalse()
    {
        const std::unique_ptr<QTcpSocket> refusing = refusingSocket();
        QCOMPARE(refusing->state(), QAbstractSocket::BoundState);
        QVERIFY(!WAIT_FOR_TASK(
            checkDeviceIsAvailable(QStringLiteral("http://127.0.0.1:%1").arg(refusing->localPort()))));

        // The probe has its own, shorter limit.
        RequestTimeLimits::set(30s, 300ms);
        m_logger->setFault(loginPath, FakeFault::noAnswer());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!WAIT_FOR_TASK(checkDeviceIsAvailable(m_logger->baseUrl())));
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    void urlKeepsThePortAndEncodesArguments()
    {
        LoggerRequest request = testRequest(204, "PUT");
        request.pathArguments = { QStringLiteral("a/b?c#d"), QStringLiteral("../x%y") };
        request.query = { { QStringLiteral("start_date"), QStringLiteral("5") },
            { QStringLiteral("limit"), QStringLiteral("1&x=2") }, { QStringLiteral("ch_id"), QStringLiteral("0") } };
        m_logger->setFault(
            testPath + QStringLiteral("/a%2Fb%3Fc%23d/..%2Fx%25y"), FakeFault::reply(FakeResponse::empty(204)));

        QVERIFY(WAIT_FOR_TASK(requestStatus(m_logger->baseUrl(), request)).has_value());
        const FakeRequest received = m_logger->lastRequest();
        QCOMPARE(received.target,
            QByteArrayLiteral("/api/v1/test/a%2Fb%3Fc%23d/..%2Fx%25y?start_date=5&limit=1%26x%3D2&ch_id=0"));
        QCOMPARE(received.segments.mid(4), QStringList({ QStringLiteral("a/b?c#d"), QStringLiteral("../x%y") }));
        QCOMPARE(received.header("Host"), m_logger->address().toUtf8());
    }

    void dotSegmentArgumentsAreRefused_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("self") << QStringLiteral(".");
    }

    void dotSegmentArgumentsAreRefused()
    {
        QFETCH(QString, argument);
        LoggerRequest request = testRequest(200);
        request.pathArguments = { argument };
        const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(m_logger->baseUrl(), request));
        QCOMPARE(CHECKED_ERROR(reply), QStringLiteral("Bağlantı hatası!"));
        QVERIFY(m_logger->requests().isEmpty());
    }

    void headerKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withBody");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("authorization");

        QTest::newRow("read") << int(HeaderKind::Read) << false << QByteArray() << true;
        QTest::newRow("JSON write") << int(HeaderKind::JsonWrite) << true
                                    << QByteArray("application/json; charset=utf-8") << true;
        QTest::newRow("bodiless PUT") << int(HeaderKind::JsonWrite) << false
                                      << QByteArray("application/json; charset=utf-8") << true;
        QTest::newRow("gate command") << int(HeaderKind::GateCommand) << true
                                      << QByteArray("application/json; charset=UTF-8") << true;
        QTest::newRow("login") << int(HeaderKind::Login) << true << QByteArray("application/json; charset=UTF-8")
                               << false;
    }

    void headerKinds()
    {
        QFETCH(int, kind);
        QFETCH(bool, withBody);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, authorization);
        LoggerRequest request(QByteArrayLiteral("PUT"), testPath, HeaderKind(kind), QStringLiteral("tok en"), 204);
        if (withBody) {
            request.body = Json { { "b", 1 }, { "a", 2.0 } };
        }
        m_logger->setFault(testPath, FakeFault::reply(FakeResponse::empty(204)));
        QVERIFY(WAIT_FOR_TASK(requestStatus(m_logger->baseUrl(), request)).has_value());

        const FakeRequest received = m_logger->lastRequest();
        QCOMPARE(received.header("Content-Type"), contentType);
        QCOMPARE(received.hasHeader("Authorization"), authorization);
        if (authorization) {
            QCOMPARE(received.header("Authorization"), QByteArrayLiteral("tok en"));
        }
        QCOMPARE(received.body, withBody ? QByteArrayLiteral(R"({"b":1,"a":2.0})") : QByteArray());
        QCOMPARE(received.header("Connection"), QByteArrayLiteral("close"));
    }

    // The three reply orders on their success status.
    void replyOrders_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");

        QTest::newRow("status first, empty body") << QStringLiteral("status") << QByteArray() << true;
        QTest::newRow("status first, bytes not read")
            << QStringLiteral("status") << QByteArray("\xFF\xD8 not JSON") << true;
        QTest::newRow("confirmation, empty body") << QStringLiteral("confirmation") << QByteArray() << true;
        QTest::newRow("confirmation, JSON body") << QStringLiteral("confirmation") << QByteArray("{}") << true;
        QTest::newRow("confirmation, body not JSON")
            << QStringLiteral("confirmation") << QByteArray("created") << false;
        QTest::newRow("model, empty body") << QStringLiteral("model") << QByteArray() << false;
        QTest::newRow("model, JSON body") << QStringLiteral("model") << QByteArray(R"({"n":1})") << true;
    }

    void replyOrders()
    {
        QFETCH(QString, order);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        m_logger->setFault(testPath, FakeFault::reply(FakeResponse::raw(201, "application/json; charset=utf-8", body)));
        const LoggerRequest request = testRequest(201, "POST");

        if (order == QLatin1String("status")) {
            const Result<ReplyBytes> reply = WAIT_FOR_TASK(requestStatus(m_logger->baseUrl(), request));
            QCOMPARE(reply.has_value(), succeeds);
            QCOMPARE(reply->bytes, body);
        } else if (order == QLatin1String("confirmation")) {
            const Result<bool> reply = WAIT_FOR_TASK(requestConfirmation(m_logger->baseUrl(), request));
            QCOMPARE(reply.has_value(), succeeds);
            if (succeeds) {
                QVERIFY(*reply);
            }
        } else {
            const auto readNumber = [](const Json &json) { return JsonRead::readInt(json, "n"); };
            const Result<qint64> reply = WAIT_FOR_TASK(requestModel(m_logger->baseUrl(), request, readNumber));
            QCOMPARE(reply.has_value(), succeeds);
            if (succeeds) {
                QCOMPARE(*reply, 1);
            }
        }
        if (!succeeds) {
            QCOMPARE(m_logger->requests().size(), 1);
        }
    }

    void loginTokenOpensProtectedRoutes()
    {
        m_logger->router().add("GET", testPath, [](FakeContext &context) {
            return FakeResponse::json(200, { { "user", context.user->username.toStdString() } });
        });
        const auto readUser = [](const Json &json) { return JsonRead::readString(json, "user"); };

        LoggerRequest request = testRequest(200);
        QCOMPARE(CHECKED_ERROR(WAIT_FOR_TASK(requestModel(m_logger->baseUrl(), request, readUser))),
            QStringLiteral("Yetkisiz erişim"));

        request.token = CHECKED_VALUE(login()).token;
        QCOMPARE(CHECKED_VALUE(WAIT_FOR_TASK(requestModel(m_logger->baseUrl(), request, readUser))),
            QStringLiteral("admin"));
    }

    void requestsRunSideBySide()
    {
        // One logger that never answers does not hold up another request.
        RequestTimeLimits::set(5s, 10s);
        m_logger->setFault(testPath, FakeFault::noAnswer());
        auto stuck = requestStatus(m_logger->baseUrl(), testRequest(200));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(login().has_value());
        QVERIFY(clock.elapsed() < 2000);
        m_logger->stop();
        QVERIFY(!WAIT_FOR_TASK(std::move(stuck)).has_value());
    }

    // A request that waits its turn for one of its logger's connections waits no longer than its
    // time limit: however many wait before it, it ends within twice its limit from when it was asked
    // for, where the last of twenty to a logger that never answers once ended at four times it.
    void waitForATurnIsBounded()
    {
        constexpr int requests = 20;
        constexpr auto limit = 2000ms;
        m_logger->setFault(testPath, FakeFault::noAnswer());
        RequestTimeLimits::set(limit, limit);

        auto tally = std::make_shared<Tally>();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < requests; ++i) {
            countReply(requestStatus(m_logger->baseUrl(), testRequest(200)), tally);
        }
        QTRY_COMPARE_WITH_TIMEOUT(tally->ended, requests, 30'000);
        QCOMPARE(tally->succeeded, 0);
        // Twice the limit, and a second for a busy machine.
        QVERIFY2(clock.elapsed() < 2 * limit.count() + 1000, qPrintable(QString::number(clock.elapsed())));
        const QString host = HostConnectionLimiter::hostKey(QUrl(m_logger->baseUrl()));
        QCOMPARE(HostConnectionLimiter::instance().grantedCount(host), 0);
        QCOMPARE(HostConnectionLimiter::instance().waitingCount(host), 0);
    }

    // Replies share the budget fairly, and every wait for room has its bound: a reply that fits in
    // its own room never waits behind other loggers' large ones, and large replies that trickle hold
    // their room only until their time limit, while those that wait for it wait no longer than that
    // limit again. Small reads once waited for the first trickling reply's limit, and trickling
    // replies ended one a limit after another.
    void roomIsSharedFairly_data()
    {
        QTest::addColumn<int>("trickling");
        QTest::addColumn<int>("small");
        QTest::addColumn<std::chrono::milliseconds>("limit");

        // The small reads must end within half the limit.
        QTest::newRow("small reads beside large replies that trickle") << 4 << 6 << 4000ms;
        QTest::newRow("many large replies that trickle") << 12 << 0 << 2000ms;
    }

    void roomIsSharedFairly()
    {
        QFETCH(int, trickling);
        QFETCH(int, small);
        QFETCH(std::chrono::milliseconds, limit);
        constexpr qint64 largeBytes = 3 * 1024 * 1024;
        std::vector<std::unique_ptr<ThreadedFakeLogger>> loggers;
        for (int index = 0; index < trickling + small; ++index) {
            const FakeResponse answer = index < trickling
                ? FakeResponse::trickledAfter("application/json", largeBytes, 500ms)
                : FakeResponse::json(200, { { "ok", true } });
            loggers.push_back(std::make_unique<ThreadedFakeLogger>(
                [answer](FakeLogger &logger) { logger.setFault(testPath, FakeFault::reply(answer)); }));
            QVERIFY(loggers.back()->startAndWait());
        }
        ReplyBudget::setLimit(2 * largeBytes);
        RequestTimeLimits::set(limit, limit);

        auto large = std::make_shared<Tally>();
        QElapsedTimer clock;
        clock.start();
        for (int index = 0; index < trickling; ++index) {
            countReply(requestStatus(loggers.at(index)->baseUrl(), testRequest(200)), large);
        }
        // The large replies have spent the budget, and some of them wait for room.
        QTRY_VERIFY_WITH_TIMEOUT(ReplyBudget::inUse() >= ReplyBudget::limit(), 5000);
        auto healthy = std::make_shared<Tally>();
        for (int index = trickling; index < trickling + small; ++index) {
            countReply(requestStatus(loggers.at(index)->baseUrl(), testRequest(200)), healthy);
        }
        QTRY_COMPARE_WITH_TIMEOUT(healthy->ended, small, limit.count() / 2);
        QCOMPARE(healthy->succeeded, small);
        QVERIFY(large->ended < trickling);

        QTRY_COMPARE_WITH_TIMEOUT(large->ended, trickling, 30'000);
        QCOMPARE(large->succeeded, 0);
        // Twice the limit, and a second and a half for a busy machine.
        QVERIFY2(clock.elapsed() < 2 * limit.count() + 1500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(ReplyBudget::inUse(), 0, 5000);
    }

    // Replies that wait for room behind replies being read here wait their turn however long that
    // takes: such room comes back as soon as a reply has been read, and only a wait behind replies
    // still arriving counts against the bound. Eight documents read one at a time, each for 400 ms,
    // take far longer than twice the limit of 1 s, and all are read.
    void repliesWaitTheirTurnBehindOnesBeingRead()
    {
        constexpr int count = 8;
        constexpr qint64 documentBytes = 2 * 1024 * 1024;
        QByteArray document = "{\"v\":\"" + QByteArray(documentBytes, 'v') + "\"}";
        std::vector<std::unique_ptr<ThreadedFakeLogger>> loggers;
        for (int index = 0; index < count; ++index) {
            loggers.push_back(std::make_unique<ThreadedFakeLogger>([document](FakeLogger &logger) {
                logger.setFault(testPath, FakeFault::reply(FakeResponse::raw(200, "application/json", document)));
            }));
            QVERIFY(loggers.back()->startAndWait());
        }
        ReplyBudget::setLimit(documentBytes + documentBytes / 2);
        RequestTimeLimits::set(1s, 1s);
        const auto slowRead = [](const Json &json) -> Result<qsizetype> {
            QThread::msleep(400);
            return qsizetype(json.at("v").get<std::string>().size());
        };

        auto read = std::make_shared<Tally>();
        QElapsedTimer clock;
        clock.start();
        for (const std::unique_ptr<ThreadedFakeLogger> &logger : loggers) {
            countModel(requestModel(logger->baseUrl(), testRequest(200), slowRead), read);
        }
        QTRY_COMPARE_WITH_TIMEOUT(read->ended, count, 60'000);
        QCOMPARE(read->succeeded, count);
        QVERIFY2(clock.elapsed() > 2 * 1000, qPrintable(QString::number(clock.elapsed())));
    }

    // Every request ends within twice its limit from when it went out, on every path: a wait for room
    // to read a document is bounded as the waits for room to receive a body are, and a reply that
    // waits to be read holds back no other wait's clock. The turn to go past the budget goes to a
    // reply that needs room, never to one that sits in its own room or waits on a silent logger.
    // Documents behind trickling replies once waited for room without a bound, and stopped the clock
    // of every other wait, so that the trickling replies ended one a limit after another; large
    // replies behind replies in their own room waited until those reached their limit, and
    // documents behind a request to a silent logger until its limit.
    void waitsForRoomEndInTime_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QList<Crowd>>("first");
        // Asked 50 ms apart once the first have taken what they send at once.
        QTest::addColumn<Crowd>("then");
        // How soon each of `then` is read, from when it went out; negative: none is read.
        QTest::addColumn<std::chrono::milliseconds>("readWithin");

        constexpr qint64 megabyte = 1024 * 1024;
        using Answer = Crowd::Answer;
        // The documents' limit is longer than the trickling replies', so that the room those hold
        // comes back within the documents' bound.
        QTest::newRow("documents behind large replies that trickle")
            << 12 * megabyte
            << QList<Crowd> { { 8, Answer::Trickle, 5 * megabyte / 2, 2s }, { 2, Answer::Whole, 5 * megabyte / 2, 2s } }
            << Crowd { 6, Answer::Document, 9 * megabyte / 10, 3s } << 3000ms;
        QTest::newRow("large replies behind replies in their own room")
            << 12 * megabyte << QList<Crowd> { { 10, Answer::Trickle, ReplyBudget::ownRoomBytes * 99 / 100, 4s } }
            << Crowd { 3, Answer::Whole, 3 * megabyte, 4s } << 1500ms;
        QTest::newRow("documents behind a request to a silent logger")
            << 6 * megabyte << QList<Crowd> { { 1, Answer::Silent, 0, 6s } }
            << Crowd { 3, Answer::Document, 2 * megabyte, 1s } << 2000ms;
        // The room and the turn to go past the budget are held longer than the document may wait.
        QTest::newRow("a document behind replies that hold the room past its bound")
            << 4 * megabyte << QList<Crowd> { { 2, Answer::Trickle, 3 * megabyte, 4s } }
            << Crowd { 1, Answer::Document, 9 * megabyte / 10, 1s } << -1ms;
    }

    void waitsForRoomEndInTime()
    {
        QFETCH(qint64, budget);
        QFETCH(QList<Crowd>, first);
        QFETCH(Crowd, then);
        QFETCH(std::chrono::milliseconds, readWithin);
        struct Asked
        {
            std::unique_ptr<ThreadedFakeLogger> logger;
            Crowd crowd;
            std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
        };
        std::vector<Asked> asked;
        qint64 sentAtOnce = 0;
        QList<Crowd> crowds = first;
        crowds.append(then);
        for (qsizetype crowdIndex = 0; crowdIndex < crowds.size(); ++crowdIndex) {
            const Crowd &crowd = crowds.at(crowdIndex);
            FakeFault fault = FakeFault::noAnswer();
            if (crowd.answer == Crowd::Answer::Trickle) {
                fault = FakeFault::reply(FakeResponse::trickledAfter("application/json", crowd.bytes, 500ms));
            } else if (crowd.answer == Crowd::Answer::Whole) {
                fault = FakeFault::reply(FakeResponse::raw(200, "application/json", QByteArray(crowd.bytes, 'x')));
            } else if (crowd.answer == Crowd::Answer::Document) {
                const QByteArray document = "{\"v\":\"" + QByteArray(crowd.bytes, 'v') + "\"}";
                fault = FakeFault::reply(FakeResponse::raw(200, "application/json", document));
            }
            for (int index = 0; index < crowd.loggers; ++index) {
                asked.push_back({ std::make_unique<ThreadedFakeLogger>(
                                      [fault](FakeLogger &logger) { logger.setFault(testPath, fault); }),
                    crowd });
                QVERIFY(asked.back().logger->startAndWait());
            }
            if (crowdIndex + 1 < crowds.size() && crowd.answer != Crowd::Answer::Silent) {
                sentAtOnce += crowd.loggers * crowd.bytes;
            }
        }
        ReplyBudget::setLimit(budget);
        QElapsedTimer clock;
        clock.start();
        const auto ask = [this, clock](Asked &one) {
            LoggerRequest request = testRequest(200);
            request.timeLimit = one.crowd.limit;
            const QString base = one.logger->baseUrl();
            if (one.crowd.answer == Crowd::Answer::Document) {
                const auto read = [](const Json &json) -> Result<qsizetype> {
                    return qsizetype(json.at("v").get<std::string>().size());
                };
                timeOutcome(succeeds(requestModel(base, request, read)), one.outcome, clock);
            } else {
                timeOutcome(succeeds(requestStatus(base, request)), one.outcome, clock);
            }
        };
        const qsizetype firstCount = qsizetype(asked.size()) - then.loggers;
        for (qsizetype index = 0; index < firstCount; ++index) {
            ask(asked.at(index));
        }
        // The first have taken what they send at once, as far as the budget lets them.
        QTRY_VERIFY_WITH_TIMEOUT(ReplyBudget::inUse() >= std::min(budget, sentAtOnce) - ReplyBudget::ownRoomBytes, 10'000);
        qsizetype next = firstCount;
        QTimer pace;
        connect(&pace, &QTimer::timeout, this, [&] {
            ask(asked.at(next));
            if (++next == qsizetype(asked.size())) {
                pace.stop();
            }
        });
        pace.start(50ms);

        const qint64 longest
            = std::ranges::max_element(asked, {}, [](const Asked &one) { return one.crowd.limit; })->crowd.limit.count();
        QTRY_VERIFY_WITH_TIMEOUT(std::ranges::all_of(asked, [](const Asked &one) { return one.outcome->endedAt >= 0; }),
            4 * longest + 10'000);
        for (const Asked &one : asked) {
            const qint64 took = one.outcome->endedAt - one.outcome->sentAt;
            // Twice the limit, and a second and a half for a busy machine.
            QVERIFY2(took < 2 * one.crowd.limit.count() + 1500,
                qPrintable(QStringLiteral("a request with a limit of %1 ms took %2 ms")
                               .arg(one.crowd.limit.count())
                               .arg(took)));
        }
        for (qsizetype index = firstCount; index < qsizetype(asked.size()); ++index) {
            const Outcome &outcome = *asked.at(index).outcome;
            if (readWithin.count() < 0) {
                QVERIFY(!outcome.succeeded);
                continue;
            }
            QVERIFY2(outcome.succeeded, qPrintable(QStringLiteral("request %1 of the last failed").arg(index - firstCount)));
            QVERIFY2(outcome.endedAt - outcome.sentAt < readWithin.count(),
                qPrintable(QStringLiteral("request %1 of the last took %2 ms").arg(index - firstCount).arg(outcome.endedAt - outcome.sentAt)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(ReplyBudget::inUse(), 0, 5000);
    }

    void connectionsPerHost_data()
    {
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("oneAtATime");
        QTest::addColumn<std::chrono::milliseconds>("serveTime");
        QTest::addColumn<std::chrono::milliseconds>("limit");
        QTest::addColumn<int>("peakConnections");

        QTest::newRow("20 reads at once") << 20 << false << 200ms << 30'000ms << HostConnectionLimiter::maximumPerHost;
        // Together they take some 2.5 s, all but the last 50 ms of it waiting for a turn.
        QTest::newRow("50 reads to a logger serving one connection at a time") << 50 << true << 50ms << 10'000ms << 1;
    }

    // Requests to one logger go over at most six connections at once; the others wait their turn,
    // and a waiting request's time limit starts when it goes out.
    void connectionsPerHost()
    {
        QFETCH(int, requests);
        QFETCH(bool, oneAtATime);
        QFETCH(std::chrono::milliseconds, serveTime);
        QFETCH(std::chrono::milliseconds, limit);
        QFETCH(int, peakConnections);
        m_logger->setOneConnectionAtATime(oneAtATime);
        FakeFault slow = FakeFault::status(200, Json::object());
        slow.delay = serveTime;
        m_logger->setFault(testPath, slow);
        RequestTimeLimits::set(limit, limit);

        auto tally = std::make_shared<Tally>();
        for (int i = 0; i < requests; ++i) {
            countReply(requestStatus(m_logger->baseUrl(), testRequest(200)), tally);
        }
        QTRY_COMPARE_WITH_TIMEOUT(tally->ended, requests, 60'000);
        QCOMPARE(tally->succeeded, requests);
        QCOMPARE(m_logger->requests().size(), requests);
        QCOMPARE(m_logger->peakOpenConnections(), peakConnections);
        QCOMPARE(
            HostConnectionLimiter::instance().grantedCount(HostConnectionLimiter::hostKey(QUrl(m_logger->baseUrl()))),
            0);
    }

    // Exchanges may run on any thread: a turn handed back on one wakes the next waiter on its own
    // thread, and a waiter that withdraws is passed over.
    void hostTurnsAcrossThreads()
    {
        HostConnectionLimiter &limiter = HostConnectionLimiter::instance();
        const QString host = HostConnectionLimiter::hostKey(QUrl(QStringLiteral("http://turns.test:8080")));
        std::vector<std::unique_ptr<HostConnectionLimiter::Turn>> held;
        for (int i = 0; i < HostConnectionLimiter::maximumPerHost; ++i) {
            held.push_back(limiter.request(host, this, [] { QFAIL("a turn granted at once is not told"); }));
            QVERIFY(held.back()->isGranted());
        }
        QThread other;
        other.start();
        auto *context = new QObject;
        context->moveToThread(&other);
        bool withdrawnTold = false;
        std::atomic<QThread *> toldOn { nullptr };
        auto withdrawn = limiter.request(host, this, [&withdrawnTold] { withdrawnTold = true; });
        auto waiting = limiter.request(host, context, [&toldOn] { toldOn = QThread::currentThread(); });
        QCOMPARE(limiter.waitingCount(host), 2);
        withdrawn.reset();
        QCOMPARE(limiter.waitingCount(host), 1);

        held.pop_back();
        QTRY_VERIFY_WITH_TIMEOUT(toldOn.load() != nullptr, 10'000);
        QCOMPARE(toldOn.load(), &other);
        QVERIFY(waiting->isGranted());
        QCOMPARE(limiter.grantedCount(host), HostConnectionLimiter::maximumPerHost);
        QVERIFY(!withdrawnTold);

        waiting.reset();
        held.clear();
        QCOMPARE(limiter.grantedCount(host), 0);
        QMetaObject::invokeMethod(
            context, [context] { delete context; }, Qt::BlockingQueuedConnection);
        other.quit();
        QVERIFY(other.wait(10'000));
    }

    // The application quits while an exchange is under way: the request thread ends the exchange on
    // its own thread and stops while the application is still there, so the program ends quietly.
    void quittingDuringAnExchangeEndsQuietly()
    {
        m_logger->setFault(testPath, FakeFault::noAnswer());
        QProcess program;
        const auto stop = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished();
            }
        });
        program.start(QStringLiteral(QUIT_DURING_EXCHANGE_PROGRAM), { m_logger->baseUrl() });
        QVERIFY2(program.waitForStarted(20'000), qPrintable(program.errorString()));
        QTRY_COMPARE_WITH_TIMEOUT(m_logger->requests().size(), 1, 20'000);
        program.write("quit\n");
        QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 20'000);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), QString());
    }
};

QTEST_MAIN(TestRequestLayer)
#include "tst_request_layer.moc"
