#include "api/http/digest_authorization.h"
#include "api/http/digest_http_client.h"
#include "api/http/failure_texts.h"
#include "fake_logger.h"
#include "fake_proxy.h"
#include "l10n/app_localizations.h"
#include "routes/fake_ip_camera_state.h"
#include "support/task_wait.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<FakeTls::Certificate>)
Q_DECLARE_METATYPE(std::optional<FakeResponse>)
Q_DECLARE_METATYPE(FakeProxy::ConnectAnswer)

namespace {

const QString snapshotPath = QStringLiteral("/cgi-bin/snapshot.cgi");
const QString streamPath = QStringLiteral("/cgi-bin/mjpg/video.cgi");

struct ReadBody
{
    QByteArray bytes;
    bool failed = false;
};

ReadBody readToEnd(StreamedReply &reply)
{
    ReadBody body;
    TaskWait::Deadline deadline;
    while (true) {
        const Result<ReplyBytes> chunk = WAIT_FOR_TASK_BY(reply.read(), deadline);
        if (!chunk) {
            body.failed = true;
            return body;
        }
        if (chunk->bytes.isEmpty()) {
            return body;
        }
        body.bytes += chunk->bytes;
    }
}

} // namespace

// A camera is reached on a port of its own: the camera here is a second fake logger.
class TestCameraHttp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeLogger> m_camera;

    FakeIpCameraState &camera() { return m_camera->state().area<FakeIpCameraState>(); }

    QUrl cameraUrl(const QString &pathAndQuery) const { return QUrl(m_camera->baseUrl() + pathAndQuery); }

    StreamOpening open(DigestHttpClient &client, const QString &pathAndQuery, std::chrono::milliseconds limit = 5s)
    {
        return WAIT_FOR_TASK(client.get(cameraUrl(pathAndQuery), limit));
    }

    std::unique_ptr<DigestHttpClient> rightClient()
    {
        return std::make_unique<DigestHttpClient>(camera().username, camera().password);
    }

private Q_SLOTS:
    void init()
    {
        m_camera = std::make_unique<FakeLogger>();
        QVERIFY(m_camera->start());
    }

    void cleanup()
    {
        qunsetenv("http_proxy");
        m_camera.reset();
        AppLocalizations::setCurrentLanguage(QString());
    }

    void digestAnswer_data()
    {
        QTest::addColumn<QByteArray>("challenge");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("clientNonce");
        // Empty: the challenge is not answered.
        QTest::addColumn<QByteArray>("response");

        const QByteArray rfc7616 = R"(realm="http-auth@example.org", qop="auth, auth-int", )"
                                   R"(nonce="7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v", )"
                                   R"(opaque="FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS")";
        const QByteArray clientNonce = "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ";
        const QString mufasa = QStringLiteral("Mufasa");
        const QString life = QStringLiteral("Circle of Life");
        QTest::newRow("MD5") << "Digest " + rfc7616 + ", algorithm=MD5" << QByteArray("/dir/index.html") << mufasa
                             << life << clientNonce << QByteArray("8ca523f5e9506fed4657c9700eebdbec");
        QTest::newRow("SHA-256") << "Digest " + rfc7616 + ", algorithm=SHA-256" << QByteArray("/dir/index.html")
                                 << mufasa << life << clientNonce
                                 << QByteArray("753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1");
        QTest::newRow("older form, no algorithm")
            << QByteArray(R"(Digest realm="testrealm@host.com", qop="auth,auth-int", )"
                          R"(nonce="dcd98b7102dd2f0e8b11d0f600bfb0c093", opaque="5ccc069c403ebaf9f0171e9517f40e41")")
            << QByteArray("/dir/index.html") << mufasa << QStringLiteral("Circle Of Life") << QByteArray("0a4f113b")
            << QByteArray("6629fae49393a05397450978507c4ef1");
        QTest::newRow("after a Basic challenge")
            << R"(Basic realm="cam", Digest )" + rfc7616 << QByteArray("/dir/index.html") << mufasa << life
            << clientNonce << QByteArray("8ca523f5e9506fed4657c9700eebdbec");
        QTest::newRow("Basic only: never answered")
            << QByteArray(R"(Basic realm="cam")") << QByteArray("/") << mufasa << life << clientNonce << QByteArray();
        QTest::newRow("unknown algorithm") << "Digest " + rfc7616 + ", algorithm=SHA-512-256" << QByteArray("/")
                                           << mufasa << life << clientNonce << QByteArray();
        QTest::newRow("auth-int only") << QByteArray(R"(Digest realm="r", qop="auth-int", nonce="n")")
                                       << QByteArray("/") << mufasa << life << clientNonce << QByteArray();
        QTest::newRow("no nonce") << QByteArray(R"(Digest realm="r", qop="auth")") << QByteArray("/") << mufasa << life
                                  << clientNonce << QByteArray();
    }

    void digestAnswer()
    {
        QFETCH(QByteArray, challenge);
        QFETCH(QByteArray, target);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QByteArray, clientNonce);
        QFETCH(QByteArray, response);

        const QByteArray header = digestAuthorization(challenge, "GET", target, username, password, clientNonce);
        if (response.isEmpty()) {
            QCOMPARE(header, QByteArray());
            return;
        }
        QVERIFY2(header.startsWith("Digest "), header.constData());
        QVERIFY2(header.contains(QByteArray("response=\"" + response + '"')), header.constData());
        QVERIFY2(header.contains(QByteArray("uri=\"" + target + '"')), header.constData());
    }

    // The camera's challenge is answered once: a wrong password ends with the camera's 401, never
    // with the request going round again.
    void digestIsAnsweredOnce_data()
    {
        QTest::addColumn<QByteArray>("algorithm");
        QTest::addColumn<QByteArray>("challenge");
        // Whether the challenge is folded onto a second header line.
        QTest::addColumn<bool>("folded");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typedPassword");
        // -1: the challenge cannot be answered.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");

        const QString admin = QStringLiteral("admin");
        const QString secret = QStringLiteral("camera-secret");
        QTest::newRow("right password") << QByteArray("MD5") << QByteArray() << false << admin << secret << secret
                                        << 200 << 2;
        QTest::newRow("wrong password") << QByteArray("MD5") << QByteArray() << false << admin << secret
                                        << QStringLiteral("guess") << 401 << 2;
        QTest::newRow("SHA-256 camera") << QByteArray("SHA-256") << QByteArray() << false << admin << secret << secret
                                        << 200 << 2;
        QTest::newRow("address characters in the credentials")
            << QByteArray("MD5") << QByteArray() << false << QStringLiteral("ad@m:in") << QStringLiteral("a@b:c/d\"")
            << QStringLiteral("a@b:c/d\"") << 200 << 2;
        QTest::newRow("Basic camera: the password never goes in the clear")
            << QByteArray("MD5") << QByteArray(R"(Basic realm="cam")") << false << admin << secret << secret << -1 << 1;
        QTest::newRow("challenge folded onto a second line")
            << QByteArray("MD5") << QByteArray() << true << admin << secret << secret << 200 << 2;
    }

    void digestIsAnsweredOnce()
    {
        QFETCH(QByteArray, algorithm);
        QFETCH(QByteArray, challenge);
        QFETCH(bool, folded);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, typedPassword);
        QFETCH(int, status);
        QFETCH(int, requests);
        camera().algorithm = algorithm;
        camera().challenge = challenge;
        camera().foldedChallenge = folded;
        camera().username = username;
        camera().password = password;

        DigestHttpClient client(username, typedPassword);
        const StreamOpening opening = open(client, snapshotPath + QStringLiteral("?channel=1"));

        QCOMPARE(m_camera->requests().size(), requests);
        QVERIFY(!m_camera->requests().first().hasHeader("Authorization"));
        if (status < 0) {
            QCOMPARE(opening.failure, StreamFailure::Unanswerable);
            return;
        }
        QVERIFY(opening.reply);
        QCOMPARE(opening.reply->status(), status);
        QVERIFY(m_camera->lastRequest().header("Authorization").startsWith("Digest "));
        QCOMPARE(m_camera->lastRequest().target, QByteArrayLiteral("/cgi-bin/snapshot.cgi?channel=1"));
        // Nothing beyond the client's own headers, the coding it takes and the digest answer.
        QStringList names;
        for (const auto &[name, value] : m_camera->lastRequest().headers) {
            names.append(QString::fromLatin1(name).toLower());
        }
        names.sort();
        QCOMPARE(names,
            (QStringList { QStringLiteral("accept-encoding"), QStringLiteral("authorization"),
                QStringLiteral("connection"), QStringLiteral("host"), QStringLiteral("user-agent") }));
        // A camera's pictures are never decoded: none may come compressed.
        QCOMPARE(m_camera->lastRequest().header("Accept-Encoding"), QByteArrayLiteral("identity"));
        if (status == 200) {
            QCOMPARE(readToEnd(*opening.reply).bytes, camera().snapshot);
            QCOMPARE(opening.reply->announcedLength(), std::optional<qint64>(camera().snapshot.size()));
        }
    }

    void headWaitIsLimited()
    {
        m_camera->setFault(snapshotPath, FakeFault::delayed(3s));
        const std::unique_ptr<DigestHttpClient> client = rightClient();
        QElapsedTimer clock;
        clock.start();
        const StreamOpening opening = open(*client, snapshotPath, 300ms);
        QCOMPARE(opening.failure, StreamFailure::TimedOut);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    }

    // Once the head is there, the body takes as long as it takes.
    void bodyOutlastsTheHeadLimit()
    {
        const QByteArrayList chunks(8, QByteArrayLiteral("0123456789"));
        m_camera->router().add(
            "GET", QStringLiteral("/slow"),
            [&chunks](FakeContext &) { return FakeResponse::stream(200, "image/jpeg", chunks, 100ms); },
            FakeAccess::Open);
        const std::unique_ptr<DigestHttpClient> client = rightClient();
        QElapsedTimer clock;
        clock.start();
        StreamOpening opening = open(*client, QStringLiteral("/slow"), 300ms);
        QVERIFY(opening.reply);
        QCOMPARE(opening.reply->announcedLength(), std::nullopt);

        const ReadBody body = readToEnd(*opening.reply);
        QVERIFY(!body.failed);
        QCOMPARE(body.bytes, chunks.join());
        QVERIFY(clock.elapsed() > 600);
    }

    void bodyThatBreaksOffFails()
    {
        m_camera->router().add(
            "GET", QStringLiteral("/half"),
            [](FakeContext &) {
                FakeResponse response = FakeResponse::raw(200, "image/jpeg", "half of it");
                response.headers.append({ QByteArrayLiteral("Content-Length"), QByteArrayLiteral("1000") });
                response.announceLength = false;
                return response;
            },
            FakeAccess::Open);
        const std::unique_ptr<DigestHttpClient> client = rightClient();
        StreamOpening opening = open(*client, QStringLiteral("/half"));
        QVERIFY(opening.reply);
        QCOMPARE(opening.reply->announcedLength(), std::optional<qint64>(1000));
        QVERIFY(readToEnd(*opening.reply).failed);
    }

    void mjpegStreamRunsUntilLetGo()
    {
        const std::unique_ptr<DigestHttpClient> client = rightClient();
        StreamOpening opening = open(*client, streamPath + QStringLiteral("?subtype=1"));
        QVERIFY(opening.reply);
        QCOMPARE(opening.reply->status(), 200);
        QVERIFY(opening.reply->contentType().startsWith("multipart/x-mixed-replace"));

        // More frames than the camera has: the stream goes round.
        QByteArray received;
        TaskWait::Deadline deadline;
        while (received.count("\xFF\xD9") < 5) {
            const Result<ReplyBytes> chunk = WAIT_FOR_TASK_BY(opening.reply->read(), deadline);
            QVERIFY(chunk && !chunk->bytes.isEmpty());
            received += chunk->bytes;
        }
        QVERIFY(received.contains(camera().frames.at(1)));
        QCOMPARE(m_camera->openConnections(), 1);

        opening.reply.reset();
        QTRY_COMPARE(m_camera->openConnections(), 0);
    }

    void endingTheClientEndsAWaitingRequest_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("closed") << false;
        QTest::newRow("deleted") << true;
    }

    void endingTheClientEndsAWaitingRequest()
    {
        QFETCH(bool, deleted);
        m_camera->setFault(snapshotPath, FakeFault::noAnswer());
        auto *client = new DigestHttpClient(camera().username, camera().password);
        QTimer::singleShot(200ms, client, [client, deleted] {
            if (deleted) {
                delete client;
            } else {
                client->close();
            }
        });
        QCOMPARE(WAIT_FOR_TASK(client->get(cameraUrl(snapshotPath), 5s)).failure, StreamFailure::Closed);
        if (!deleted) {
            delete client;
        }
    }

    void closingTheClientEndsARead()
    {
        const std::unique_ptr<DigestHttpClient> client = rightClient();
        StreamOpening opening = open(*client, streamPath);
        QVERIFY(opening.reply);
        QTimer::singleShot(200ms, client.get(), &DigestHttpClient::close);
        QVERIFY(readToEnd(*opening.reply).failed);
    }

    // A camera is reached through the system's proxy as the logger is: both the challenged request
    // and its digest answer go to the proxy in absolute form, and the answer is computed for the
    // path the camera sees.
    void throughAProxy()
    {
        FakeProxy proxy;
        QVERIFY(proxy.start());
        qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));
        auto client = rightClient();
        const QByteArray camera = "camera.invalid:" + QByteArray::number(m_camera->port());
        const StreamOpening opening
            = WAIT_FOR_TASK(client->get(QUrl(QString::fromLatin1("http://" + camera) + snapshotPath), 5s));

        QVERIFY(opening.reply);
        QCOMPARE(opening.reply->status(), 200);
        QCOMPARE(readToEnd(*opening.reply).bytes, this->camera().snapshot);
        QCOMPARE(proxy.requests().size(), 2);
        for (const FakeRequest &request : proxy.requests()) {
            QCOMPARE(request.target, "http://" + camera + snapshotPath.toLatin1());
        }
        QVERIFY(proxy.requests().constLast().header("Authorization").startsWith("Digest "));
    }

    // A camera that cannot be reached is told by its cause after the usual text, as a logger is:
    // its certificate's problem, a proxy that asks for a user and password or floods its answer, a
    // picture in a coding the client does not read.
    void failuresAreToldByTheirCause_data()
    {
        QTest::addColumn<std::optional<FakeTls::Certificate>>("certificate");
        // The camera's host, "<port>" standing for its port; reached through the proxy unless it
        // is a loopback address.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QByteArray>("proxyCredentials");
        QTest::addColumn<FakeProxy::ConnectAnswer>("connectAnswer");
        QTest::addColumn<std::optional<FakeResponse>>("picture");
        // Empty: the picture is read.
        QTest::addColumn<QString>("failure");

        const auto tunnel = FakeProxy::ConnectAnswer::Tunnel;
        const QString direct = QStringLiteral("127.0.0.1:<port>");
        const std::optional<FakeResponse> asItIs;
        QTest::newRow("https with a valid certificate")
            << std::optional(FakeTls::Certificate::Valid) << direct << QByteArray() << tunnel << asItIs << QString();
        QTest::newRow("a self-signed certificate") << std::optional(FakeTls::Certificate::SelfSigned) << direct
                                                   << QByteArray() << tunnel << asItIs
                                                   << connectionErrorText(QStringLiteral("The device's certificate is self-signed."));
        QTest::newRow("an expired certificate") << std::optional(FakeTls::Certificate::Expired) << direct << QByteArray()
                                                << tunnel << asItIs
                                                << connectionErrorText(QStringLiteral("The device's certificate has expired."));
        QTest::newRow("a certificate for another name")
            << std::optional(FakeTls::Certificate::OtherName) << direct << QByteArray() << tunnel << asItIs
            << connectionErrorText(QStringLiteral("The device's certificate is not for 127.0.0.1."));
        QTest::newRow("a proxy that asks for a user and password")
            << std::optional<FakeTls::Certificate>() << QStringLiteral("camera.invalid:<port>")
            << QByteArray("Basic dTpw") << tunnel << asItIs << connectionErrorText(proxyCredentialsText(false));
        QTest::newRow("a proxy that answers its tunnel with header lines without end")
            << std::optional(FakeTls::Certificate::Valid) << QStringLiteral("logger.invalid") << QByteArray()
            << FakeProxy::ConnectAnswer::EndlessHeaderLines << asItIs << connectionErrorText(proxyAnswerTooLargeText());
        FakeResponse coded = FakeResponse::raw(200, "image/jpeg", "not read");
        coded.headers.append({ QByteArray("Content-Encoding"), QByteArray("br") });
        QTest::newRow("a picture in a coding not read here")
            << std::optional<FakeTls::Certificate>() << direct << QByteArray() << tunnel << std::optional(coded)
            << connectionErrorText(replyCodingNotReadText("br", false));
    }

    void failuresAreToldByTheirCause()
    {
        QFETCH(std::optional<FakeTls::Certificate>, certificate);
        QFETCH(QString, host);
        QFETCH(QByteArray, proxyCredentials);
        QFETCH(FakeProxy::ConnectAnswer, connectAnswer);
        QFETCH(std::optional<FakeResponse>, picture);
        QFETCH(QString, failure);
        AppLocalizations::setCurrentLanguage(QStringLiteral("en"));
        FakeTls::trustAuthority();
        m_camera->setTls(certificate);
        if (picture) {
            m_camera->setFault(snapshotPath, FakeFault::reply(*picture));
        }
        FakeProxy proxy;
        QVERIFY(proxy.start());
        proxy.setRequiredAuthorization(proxyCredentials);
        proxy.setConnectAnswer(connectAnswer);
        proxy.setTunnelTarget(m_camera->port());
        qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));
        const QString scheme = certificate ? QStringLiteral("https://") : QStringLiteral("http://");
        const QUrl url(scheme + QString(host).replace(QStringLiteral("<port>"), QString::number(m_camera->port()))
            + snapshotPath);

        auto client = rightClient();
        const StreamOpening opening = WAIT_FOR_TASK(client->get(url, 5s));
        if (failure.isEmpty()) {
            QVERIFY(opening.reply);
            QCOMPARE(readToEnd(*opening.reply).bytes, camera().snapshot);
            return;
        }
        QVERIFY(!opening.reply);
        QCOMPARE(opening.failure, StreamFailure::Refused);
        QCOMPARE(opening.refusal, failure);
    }

    void unusableAddressesFail_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("no host") << QUrl(QStringLiteral("http:///cgi-bin/snapshot.cgi"));
        QTest::newRow("other scheme") << QUrl(QStringLiteral("file:///etc/passwd"));
        QTest::newRow("nothing listens") << QUrl(QStringLiteral("http://127.0.0.1:1/"));
    }

    void unusableAddressesFail()
    {
        QFETCH(QUrl, url);
        DigestHttpClient client(QStringLiteral("u"), QStringLiteral("p"));
        QCOMPARE(WAIT_FOR_TASK(client.get(url, 5s)).failure, StreamFailure::Connection);
    }

    // Several fake loggers in one test keep apart: ports, users, tokens, request logs, state.
    void fakeLoggersKeepApart()
    {
        FakeLogger other;
        QVERIFY(other.start());
        QVERIFY(other.port() != m_camera->port());
        other.addUser(QStringLiteral("admin"), QStringLiteral("other"), 1);
        const QString token = other.tokenFor(QStringLiteral("admin"));
        QVERIFY(!m_camera->state().userForToken(token));
        other.state().area<FakeIpCameraState>().password = QStringLiteral("changed");
        QCOMPARE(camera().password, QStringLiteral("camera-secret"));

        const std::unique_ptr<DigestHttpClient> client = rightClient();
        const StreamOpening opening = open(*client, snapshotPath);
        QVERIFY(opening.reply);
        QCOMPARE(opening.reply->status(), 200);
        QVERIFY(other.requests().isEmpty());
    }

    void mapTiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("userAgent");
        QTest::addColumn<int>("status");

        const QByteArray named = "stelvane-map/1";
        QTest::newRow("tile") << QStringLiteral("/tiles/3/2/5.png") << named << 200;
        QTest::newRow("deepest zoom") << QStringLiteral("/tiles/19/524287/0.png") << named << 200;
        QTest::newRow("Qt's own User-Agent") << QStringLiteral("/tiles/3/2/5.png") << QByteArray() << 403;
        QTest::newRow("column outside the zoom") << QStringLiteral("/tiles/3/8/0.png") << named << 404;
        QTest::newRow("zoom beyond 19") << QStringLiteral("/tiles/20/0/0.png") << named << 404;
        QTest::newRow("not a PNG name") << QStringLiteral("/tiles/3/2/5.jpg") << named << 404;
    }

    void mapTiles()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, userAgent);
        QFETCH(int, status);
        QNetworkAccessManager client;
        QNetworkRequest request(QUrl(m_camera->baseUrl() + path));
        if (!userAgent.isEmpty()) {
            request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
        }
        QNetworkReply *reply = client.get(request);
        WAIT_FOR_TASK(qCoro(reply).waitForFinished());
        reply->deleteLater();

        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        if (status == 200) {
            QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), QByteArrayLiteral("image/png"));
            QCOMPARE(QImage::fromData(reply->readAll(), "PNG").size(), QSize(256, 256));
        }
    }
};

QTEST_GUILESS_MAIN(TestCameraHttp)
#include "tst_camera_http.moc"
