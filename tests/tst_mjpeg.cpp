// The MJPEG view: cutting a body into pictures, and the view against a digest-protected fake camera
// (frames, a refused status, a wrong password, a slow head, the end of the stream, removing and
// hiding the view).

#include "support/app_fixture.h"

#include "common/timer_intervals.h"
#include "components/cameras/mjpeg.h"
#include "fake_logger.h"
#include "helpers/mjpeg_frame_cutter.h"
#include "routes/fake_images.h"
#include "routes/fake_ip_camera_state.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

const QString streamPath = QStringLiteral("/cgi-bin/mjpg/video.cgi");

QByteArray frame(const QByteArray &inside)
{
    return QByteArray("\xFF\xD8", 2) + inside + QByteArray("\xFF\xD9", 2);
}

// Feeds the body in chunks of the given size (0: all at once).
QList<QByteArray> cut(const QByteArray &body, qsizetype chunkSize, qsizetype cap = MjpegFrameCutter::defaultMaximumFrameBytes)
{
    MjpegFrameCutter cutter(cap);
    QList<QByteArray> frames;
    const qsizetype step = chunkSize > 0 ? chunkSize : std::max<qsizetype>(body.size(), 1);
    for (qsizetype start = 0; start < body.size(); start += step) {
        frames += cutter.feed(QByteArrayView(body).sliced(start, std::min(step, body.size() - start)));
    }
    return frames;
}

} // namespace

class TestMjpeg : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_app;
    std::unique_ptr<FakeLogger> m_camera;

    FakeIpCameraState &camera() { return m_camera->state().area<FakeIpCameraState>(); }

    QPointer<Mjpeg> showView(const QString &password, const QString &path = streamPath)
    {
        auto *view = new Mjpeg(QUrl(m_camera->baseUrl() + path), camera().username, password,
            new QLabel(QStringLiteral("loading")), new QLabel(QStringLiteral("error")));
        view->resize(320, 180);
        m_app->navigator()->replaceAll(view);
        AppFixture::settle();
        return view;
    }

    int streamRequests()
    {
        int count = 0;
        for (const FakeRequest &request : m_camera->requests()) {
            count += request.target.startsWith(streamPath.toUtf8()) ? 1 : 0;
        }
        return count;
    }

private Q_SLOTS:
    void cutting_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<QByteArray>>("frames");

        const QByteArray first = frame("first");
        const QByteArray second = frame("second");
        const QByteArray boundary = "--b\r\nContent-Type: image/jpeg\r\n\r\n";
        QTest::newRow("multipart parts") << boundary + first + "\r\n" + boundary + second + "\r\n"
                                         << QList<QByteArray> { first, second };
        QTest::newRow("two starts before an end: the second counts")
            << QByteArray("\xFF\xD8old") + second << QList<QByteArray> { second };
        QTest::newRow("an end with no picture gathered is ignored")
            << QByteArray("x\xFF\xD9y") + first << QList<QByteArray> { first };
        QTest::newRow("an unfinished picture at the end gives nothing")
            << first + QByteArray("\xFF\xD8half") << QList<QByteArray> { first };
        QTest::newRow("a marker byte inside a picture") << frame("a\xFF\x00z") << QList<QByteArray> { frame("a\xFF\x00z") };
    }

    // Every way of splitting the body, markers included, gives the same pictures.
    void cutting()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<QByteArray>, frames);
        for (const qsizetype chunkSize : { qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7) }) {
            QCOMPARE(cut(body, chunkSize), frames);
        }
    }

    // A picture past the cap is dropped; the next one comes through.
    void oversizedPictureIsDropped()
    {
        const QByteArray big = frame(QByteArray(100, 'x'));
        const QByteArray small = frame("ok");
        for (const qsizetype chunkSize : { qsizetype(0), qsizetype(1), qsizetype(16) }) {
            QCOMPARE(cut(big + small, chunkSize, 50), QList<QByteArray> { small });
        }
        // A body that never ends a picture stays within the cap.
        MjpegFrameCutter cutter(64);
        cutter.feed(QByteArray("\xFF\xD8", 2));
        for (int step = 0; step < 100; ++step) {
            QVERIFY(cutter.feed(QByteArray(32, 'y')).isEmpty());
        }
        QVERIFY(cutter.oversizedFrames() >= 1);
    }

    void init()
    {
        m_app = std::make_unique<AppFixture>();
        m_camera = std::make_unique<FakeLogger>();
        QVERIFY(m_camera->start());
        camera().frameInterval = 20ms;
    }

    void cleanup()
    {
        m_app.reset();
        m_camera.reset();
        TimerIntervals::resetAll();
    }

    void framesShown()
    {
        QPointer<Mjpeg> view = showView(camera().password);
        QTRY_VERIFY(view->shownFrames() >= 3);
        QCOMPARE(view->image().size(), QImage::fromData(FakeImages::photo(1)).size());
        QVERIFY(view->errorText().isEmpty());
        QCOMPARE(m_camera->openConnections(), 1);
    }

    void refusedStreams_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("error");

        QTest::newRow("not found") << QStringLiteral("/nothing-here") << true << QStringLiteral("Stream returned 404 status");
        QTest::newRow("wrong password") << streamPath << false << QStringLiteral("Stream returned 401 status");
    }

    // A refused stream shows the error content and asks no more.
    void refusedStreams()
    {
        QFETCH(QString, path);
        QFETCH(bool, rightPassword);
        QFETCH(QString, error);

        QPointer<Mjpeg> view = showView(rightPassword ? camera().password : QStringLiteral("wrong"), path);
        QTRY_COMPARE(view->errorText(), error);
        QVERIFY(view->image().isNull());
        const qsizetype requests = m_camera->requests().size();
        QTest::qWait(200);
        QCOMPARE(m_camera->requests().size(), requests);
        QCOMPARE(view->findChildren<QLabel *>().at(1)->text(), QStringLiteral("error"));
        QVERIFY(view->findChildren<QLabel *>().at(1)->isVisible());
    }

    void slowHead()
    {
        TimerIntervals::setInterval(TimerInterval::StreamReplyHead, 300ms);
        m_camera->setFault(streamPath, FakeFault::noAnswer());
        QPointer<Mjpeg> view = showView(camera().password);
        QTRY_VERIFY(!view->errorText().isEmpty());
        QCOMPARE(view->errorText(), QStringLiteral("Zaman aşımı"));
    }

    void streamEndLeavesLastFrame()
    {
        camera().endlessStream = false;
        QPointer<Mjpeg> view = showView(camera().password);
        QTRY_COMPARE(view->shownFrames(), 2);
        QTRY_VERIFY(!view->isConnected());
        QVERIFY(view->errorText().isEmpty());
        QVERIFY(!view->image().isNull());
    }

    // Removing the view ends its connection; hiding it fetches one fresh picture and ends; showing
    // it again streams anew.
    void removedOrHidden()
    {
        QPointer<Mjpeg> view = showView(camera().password);
        QTRY_VERIFY(view->shownFrames() >= 1);
        QCOMPARE(streamRequests(), 2);

        view->hide();
        const int shown = view->shownFrames();
        QTRY_COMPARE(view->shownFrames(), shown + 1);
        QTRY_COMPARE(m_camera->openConnections(), 0);
        QTest::qWait(200);
        QCOMPARE(view->shownFrames(), shown + 1);

        view->show();
        QTRY_VERIFY(view->shownFrames() >= shown + 3);
        QCOMPARE(m_camera->openConnections(), 1);

        m_app->navigator()->replaceAll(new QWidget);
        AppFixture::settle();
        QVERIFY(!view);
        QTRY_COMPARE(m_camera->openConnections(), 0);
    }
};

QTEST_MAIN(TestMjpeg)
#include "tst_mjpeg.moc"
