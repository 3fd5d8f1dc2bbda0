#include "models/camera.h"
#include "models/camera_address.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(QList<Camera>)

namespace {

Camera camera(const QStringList &fields)
{
    return { fields.value(0), fields.value(1), fields.value(2), fields.value(3), fields.value(4), fields.value(5),
        fields.value(6), fields.value(7), fields.value(8) };
}

const Camera gate = camera({ QStringLiteral("Gate"), QStringLiteral("10.0.0.5"), QStringLiteral("8081"),
    QStringLiteral("5541"), QStringLiteral("/mjpg"), QStringLiteral("/live"), QStringLiteral("admin"),
    QStringLiteral("secret"), QStringLiteral("/snap") });
const Camera yard = camera({ QStringLiteral("Yard"), QStringLiteral("10.0.0.6"), QStringLiteral("8082"),
    QStringLiteral("5542"), QStringLiteral("/m"), QStringLiteral("/r"), {}, {}, QStringLiteral("/s") });

} // namespace

class TestCamera : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsListValue_data();
    void readsListValue();
    void writesListValue_data();
    void writesListValue();
    void readsEveryListSettingInOrder();
    void jsonHasTheNineKeysInOrder();
    void address_data();
    void address();
    void rtspCredentialsStayInTheUserPart();
};

void TestCamera::readsListValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<Camera>>("cameras");

    QTest::newRow("empty value: no camera") << QString() << QList<Camera> {};
    QTest::newRow("four fields: paths and credentials empty")
        << QStringLiteral("A,10.0.0.5,8081,5541")
        << QList<Camera> { camera(
               { QStringLiteral("A"), QStringLiteral("10.0.0.5"), QStringLiteral("8081"), QStringLiteral("5541") }) };
    QTest::newRow("eight fields: the fifth to eighth are not taken")
        << QStringLiteral("A,ip,1,2,/m,/r,user,pass")
        << QList<Camera> { camera(
               { QStringLiteral("A"), QStringLiteral("ip"), QStringLiteral("1"), QStringLiteral("2") }) };
    QTest::newRow("three fields skipped, the others read") << QStringLiteral(
        "Gate,10.0.0.5,8081,5541,/mjpg,/live,admin,secret,/snap||B,ip,1"
        "||Yard,10.0.0.6,8082,5542,/m,/r,,,/s") << QList<Camera> { gate, yard };
    QTest::newRow("ten fields: the first nine")
        << QStringLiteral("Gate,10.0.0.5,8081,5541,/mjpg,/live,admin,secret,/snap,extra") << QList<Camera> { gate };
    QTest::newRow("empty name and blanks kept")
        << QStringLiteral(", 10.0.0.7 ,80,554")
        << QList<Camera> { camera({ {}, QStringLiteral(" 10.0.0.7 "), QStringLiteral("80"), QStringLiteral("554") }) };
    QTest::newRow("empty entries between separators skipped")
        << QStringLiteral("||Gate,10.0.0.5,8081,5541,/mjpg,/live,admin,secret,/snap||") << QList<Camera> { gate };
}

void TestCamera::readsListValue()
{
    QFETCH(QString, value);
    QFETCH(QList<Camera>, cameras);
    QCOMPARE(Camera::listFromValue(value), cameras);
}

void TestCamera::writesListValue_data()
{
    QTest::addColumn<QList<Camera>>("cameras");
    QTest::addColumn<QString>("value");

    QTest::newRow("no camera: empty text") << QList<Camera> {} << QString();
    QTest::newRow("one camera: no entry separator")
        << QList<Camera> { gate } << QStringLiteral("Gate,10.0.0.5,8081,5541,/mjpg,/live,admin,secret,/snap");
    QTest::newRow("empty credentials: two commas in a row")
        << QList<Camera> { gate, yard }
        << QStringLiteral("Gate,10.0.0.5,8081,5541,/mjpg,/live,admin,secret,/snap||Yard,10.0.0.6,8082,5542,/m,/r,,,/s");
    QTest::newRow("new entry") << QList<Camera> { Camera::newEntry() }
                               << QStringLiteral(",,,,/cgi-bin/mjpg/video.cgi?subtype=1,"
                                                 "/cam/realmonitor?channel=1&subtype=0,,,/cgi-bin/snapshot.cgi");
}

void TestCamera::writesListValue()
{
    QFETCH(QList<Camera>, cameras);
    QFETCH(QString, value);
    QCOMPARE(Camera::listToValue(cameras), value);
    QCOMPARE(Camera::listFromValue(value), cameras);
}

void TestCamera::readsEveryListSettingInOrder()
{
    const QList<SystemSetting> settings {
        { Camera::settingKey(), Camera::listToValue({ gate }) },
        { QStringLiteral("2ip_camera_list"), Camera::listToValue({ yard }) },
        { QStringLiteral("IP_CAM_TIMEOUT_SEC"), QStringLiteral("A,b,c,d") },
        { Camera::settingKey(), Camera::listToValue({ yard }) },
    };
    QCOMPARE(Camera::listFromSettings(settings), (QList<Camera> { gate, yard }));
}

void TestCamera::jsonHasTheNineKeysInOrder()
{
    const nlohmann::ordered_json json = gate.toJson();
    QStringList keys;
    for (const auto &item : json.items()) {
        keys.append(QString::fromStdString(item.key()));
    }
    QCOMPARE(keys,
        (QStringList { u"name"_s, u"ip"_s, u"mjpeg_port"_s, u"rtsp_port"_s, u"mjpeg_url"_s, u"rtsp_url"_s,
            u"username"_s, u"password"_s, u"snapshot_url"_s }));
    QCOMPARE(json["password"].get<std::string>(), "secret");
}

void TestCamera::address_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // empty: refused

    const QString logger = QStringLiteral("192.168.1.20");
    QTest::newRow("rtsp") << u"rtsp"_s << logger << u"5541"_s << u"/cam/realmonitor?channel=1&subtype=0"_s
                          << u"rtsp://admin:secret@192.168.1.20:5541/cam/realmonitor?channel=1&subtype=0"_s;
    QTest::newRow("mjpeg, no credentials in the address")
        << u"mjpeg"_s << logger << u"8081"_s << u"/cgi-bin/mjpg/video.cgi?subtype=1"_s
        << u"http://192.168.1.20:8081/cgi-bin/mjpg/video.cgi?subtype=1"_s;
    QTest::newRow("snapshot") << u"snapshot"_s << logger << u"8081"_s << u"/cgi-bin/snapshot.cgi"_s
                              << u"http://192.168.1.20:8081/cgi-bin/snapshot.cgi"_s;
    QTest::newRow("host name") << u"snapshot"_s << u"logger.example"_s << u"1"_s << u"/s"_s
                               << u"http://logger.example:1/s"_s;
    QTest::newRow("highest port") << u"mjpeg"_s << logger << u"65535"_s << u"/m"_s << u"http://192.168.1.20:65535/m"_s;
    QTest::newRow("port carrying another host") << u"mjpeg"_s << logger << u"80@other"_s << u"/m"_s << u""_s;
    QTest::newRow("port carrying a path") << u"snapshot"_s << logger << u"80/x"_s << u"/s"_s << u""_s;
    QTest::newRow("port 0") << u"rtsp"_s << logger << u"0"_s << u"/r"_s << u""_s;
    QTest::newRow("port 65536") << u"rtsp"_s << logger << u"65536"_s << u"/r"_s << u""_s;
    QTest::newRow("port with a blank") << u"rtsp"_s << logger << u" 554"_s << u"/r"_s << u""_s;
    QTest::newRow("port of letters") << u"rtsp"_s << logger << u"rtsp"_s << u"/r"_s << u""_s;
    QTest::newRow("empty port") << u"mjpeg"_s << logger << u""_s << u"/m"_s << u""_s;
    QTest::newRow("path without a slash") << u"mjpeg"_s << logger << u"8081"_s << u"@evil/m"_s << u""_s;
    QTest::newRow("path with a fragment") << u"snapshot"_s << logger << u"8081"_s << u"/s#x"_s << u""_s;
    QTest::newRow("empty path") << u"snapshot"_s << logger << u"8081"_s << u""_s << u""_s;
    // The logger's own port does not apply to its cameras.
    QTest::newRow("device address with a port")
        << u"rtsp"_s << u"192.168.1.20:8080"_s << u"554"_s << u"/r"_s << u"rtsp://admin:secret@192.168.1.20:554/r"_s;
    QTest::newRow("device address with a port of letters")
        << u"mjpeg"_s << u"192.168.1.20:http"_s << u"80"_s << u"/m"_s << u""_s;
    QTest::newRow("device address with a user") << u"mjpeg"_s << u"user@192.168.1.20"_s << u"80"_s << u"/m"_s << u""_s;
    QTest::newRow("device address with a path") << u"mjpeg"_s << u"192.168.1.20/x"_s << u"80"_s << u"/m"_s << u""_s;
    QTest::newRow("empty device address") << u"snapshot"_s << u""_s << u"80"_s << u"/s"_s << u""_s;
}

void TestCamera::address()
{
    QFETCH(QString, kind);
    QFETCH(QString, device);
    QFETCH(QString, port);
    QFETCH(QString, path);
    QFETCH(QString, expected);

    Camera entry = gate;
    entry.rtspPort = port;
    entry.mjpegPort = port;
    entry.rtspUrl = path;
    entry.mjpegUrl = path;
    entry.snapshotUrl = path;
    const Result<QUrl> url = kind == u"rtsp"_s ? CameraAddress::rtsp(device, entry)
        : kind == u"mjpeg"_s                   ? CameraAddress::mjpeg(device, entry)
                                               : CameraAddress::snapshot(device, entry);
    if (expected.isEmpty()) {
        QVERIFY(!url);
        QCOMPARE(url.error(), CameraAddress::invalidText());
    } else {
        QVERIFY2(url, qPrintable(url ? QString() : url.error()));
        QCOMPARE(url->toString(QUrl::FullyEncoded), expected);
    }
}

void TestCamera::rtspCredentialsStayInTheUserPart()
{
    Camera entry = gate;
    entry.username = QStringLiteral("op/1:x");
    entry.password = QStringLiteral("a@b:c");
    const Result<QUrl> url = CameraAddress::rtsp(QStringLiteral("10.1.1.1"), entry);
    QVERIFY(url);
    QCOMPARE(url->toString(QUrl::FullyEncoded), QStringLiteral("rtsp://op%2F1%3Ax:a%40b%3Ac@10.1.1.1:5541/live"));
    QCOMPARE(url->host(), QStringLiteral("10.1.1.1"));
    QCOMPARE(url->port(), 5541);
    QCOMPARE(url->userName(QUrl::FullyDecoded), entry.username);
    QCOMPARE(url->password(QUrl::FullyDecoded), entry.password);
}

QTEST_GUILESS_MAIN(TestCamera)
#include "tst_camera.moc"
