// The MJPEG view: cutting a body into pictures by their structure and the stream's framing, and the
// view against a digest-protected fake camera (frames, pictures holding marker bytes in their
// segments, parts whose announced length lies, a refused status, a wrong password, a slow head,
// the end of the stream, removing and hiding the view, a camera that sends faster than the window
// takes, a camera whose head or chunk framing never ends, a stream that brings no picture).

#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "threaded_fake_logger.h"

#include "api/device_manager/logger_request.h"
#include "api/http/http_reply_reader.h"
#include "api/http/streamed_reply.h"

#include "common/timer_intervals.h"
#include "components/cameras/mjpeg.h"
#include "fake_logger.h"
#include "helpers/mjpeg_frame_cutter.h"
#include "routes/fake_images.h"
#include "routes/fake_ip_camera_state.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QThread>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(QList<QByteArray>)
Q_DECLARE_METATYPE(FakeResponse)

namespace {

const QString streamPath = QStringLiteral("/cgi-bin/mjpg/video.cgi");

QByteArray frame(const QByteArray &inside)
{
    return QByteArray("\xFF\xD8", 2) + inside + QByteArray("\xFF\xD9", 2);
}

// A marker segment with its length, as it stands inside a picture.
QByteArray segment(char marker, const QByteArray &content)
{
    const qsizetype length = content.size() + 2;
    return QByteArray("\xFF", 1) + marker + char(length >> 8) + char(length & 0xFF) + content;
}

// The picture with a segment put right after its start marker, where Exif and comments stand.
QByteArray withSegment(const QByteArray &picture, char marker, const QByteArray &content)
{
    return picture.first(2) + segment(marker, content) + picture.mid(2);
}

QByteArray jpeg(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A camera picture whose Exif block carries a small thumbnail: a whole JPEG picture inside APP1.
QByteArray pictureWithThumbnail(QSize size)
{
    return withSegment(jpeg(size), char(0xE1), QByteArray("Exif\0\0", 6) + jpeg(QSize(16, 12)));
}

// A camera picture whose comment holds the bytes of an end marker.
QByteArray pictureWithComment(QSize size)
{
    return withSegment(jpeg(size), char(0xFE), QByteArray("note \xFF\xD9 end", 11));
}

QByteArray part(const QByteArray &content, bool announceLength)
{
    const QByteArray length
        = announceLength ? "Content-Length: " + QByteArray::number(content.size()) + "\r\n" : QByteArray();
    return "--b\r\nContent-Type: image/jpeg\r\n" + length + "\r\n" + content + "\r\n";
}

// A part that announces `length` bytes, whatever it holds.
QByteArray partAnnouncing(qint64 length, const QByteArray &content)
{
    return "--b\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(length) + "\r\n\r\n" + content
        + "\r\n";
}

// Feeds the body in chunks of the given size (0: all at once) and gathers what each chunk gives.
QList<QByteArray> cut(const QByteArray &body, qsizetype chunkSize, qsizetype cap = MjpegFrameCutter::defaultMaximumFrameBytes)
{
    MjpegFrameCutter cutter(cap);
    QList<QByteArray> frames;
    const qsizetype step = chunkSize > 0 ? chunkSize : std::max<qsizetype>(body.size(), 1);
    for (qsizetype start = 0; start < body.size(); start += step) {
        const QByteArray frame = cutter.feed(QByteArrayView(body).sliced(start, std::min(step, body.size() - start)));
        if (!frame.isEmpty()) {
            frames.append(frame);
        }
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

        // Marker bytes inside a segment that carries a length are data.
        const QByteArray thumbnail = pictureWithThumbnail(QSize(64, 48));
        const QByteArray comment = pictureWithComment(QSize(64, 48));
        QTest::newRow("an Exif thumbnail inside APP1") << thumbnail + thumbnail << QList<QByteArray> { thumbnail, thumbnail };
        const QByteArray bothMarkers = withSegment(frame("x"), char(0xFE), QByteArray("\xFF\xD9\xFF\xD8", 4));
        QTest::newRow("a comment holding an end marker") << comment << QList<QByteArray> { comment };
        QTest::newRow("a comment holding end and start markers") << bothMarkers << QList<QByteArray> { bothMarkers };
        const QByteArray splitLength = withSegment(frame("x"), char(0xFE), QByteArray(300, '\xD9').replace(0, 1, "\xFF"));
        QTest::newRow("a comment longer than 255 bytes") << splitLength << QList<QByteArray> { splitLength };
        // In the entropy-coded data after a scan header, stuffed bytes, restart markers and fill
        // bytes are data; the end marker ends the picture.
        const QByteArray scan = QByteArray("\xFF\xD8", 2) + segment(char(0xDA), "\x01\x02")
            + QByteArray("\x12\xFF\x00\x34\xFF\xD3\x56\xFF\xFF\xD9", 10);
        QTest::newRow("stuffed, restart and fill bytes in a scan") << scan << QList<QByteArray> { scan };
        QTest::newRow("a segment length below 2 drops the picture")
            << QByteArray("\xFF\xD8\xFF\xFE\x00\x01\xFF\xD9", 8) + first << QList<QByteArray> { first };

        // A part that announces its length is taken by its picture's structure too.
        const QByteArray unended = QByteArray("\xFF\xD8", 2) + segment(char(0xFE), "no end");
        QTest::newRow("announced parts") << part(first, true) + part(second, true) << QList<QByteArray> { first, second };
        QTest::newRow("an announced part whose picture does not end")
            << part(unended, true) + part(second, true) << QList<QByteArray> { second };
        QTest::newRow("the same parts unannounced") << part(unended, false) + part(second, false)
                                                    << QList<QByteArray> { second };
        QTest::newRow("an announced part that is not a picture")
            << part("hello", true) + part(first, true) << QList<QByteArray> { first };
        QTest::newRow("an announced part holding an Exif thumbnail") << part(thumbnail, true)
                                                                     << QList<QByteArray> { thumbnail };
        QTest::newRow("the length's name in any case")
            << QByteArray("content-LENGTH :\t9 \r\n\r\n") + frame("first") << QList<QByteArray> { frame("first") };
    }

    // Every way of splitting the body, markers included, gives the same pictures; a chunk that
    // completes several gives only the newest.
    void cutting()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<QByteArray>, frames);
        for (const qsizetype chunkSize : { qsizetype(1), qsizetype(2), qsizetype(3) }) {
            QCOMPARE(cut(body, chunkSize), frames);
        }
        QCOMPARE(cut(body, 0), frames.mid(frames.size() - 1));
    }

    void sizeCap_data()
    {
        QTest::addColumn<qsizetype>("pictureBytes");
        QTest::addColumn<bool>("announceLength");
        QTest::addColumn<bool>("delivered");

        // The cap counts the whole picture, both markers included.
        QTest::newRow("exactly the cap") << qsizetype(50) << false << true;
        QTest::newRow("one byte over the cap") << qsizetype(51) << false << false;
        QTest::newRow("announced: exactly the cap") << qsizetype(50) << true << true;
        QTest::newRow("announced: one byte over the cap") << qsizetype(51) << true << false;
    }

    // A picture past the cap is dropped, however the body is split; the next one comes through.
    void sizeCap()
    {
        QFETCH(qsizetype, pictureBytes);
        QFETCH(bool, announceLength);
        QFETCH(bool, delivered);
        const QByteArray picture = frame(QByteArray(pictureBytes - 4, 'x'));
        const QByteArray small = frame("ok");
        const QList<QByteArray> expected
            = delivered ? QList<QByteArray> { picture, small } : QList<QByteArray> { small };
        // A line between the two, so that no chunk completes both.
        const QByteArray filler = QByteArray(64, 'z') + "\r\n";
        const QByteArray body
            = announceLength ? part(picture, true) + filler + part(small, true) : picture + filler + small;
        for (const qsizetype chunkSize : { qsizetype(1), qsizetype(2), qsizetype(16), qsizetype(49), qsizetype(50) }) {
            QCOMPARE(cut(body, chunkSize, 50), expected);
        }
    }

    // A body that never ends a picture stays within the cap.
    void endlessPictureIsBounded()
    {
        MjpegFrameCutter cutter(64);
        cutter.feed(QByteArray("\xFF\xD8", 2));
        for (int step = 0; step < 100; ++step) {
            QVERIFY(cutter.feed(QByteArray(32, 'y')).isEmpty());
        }
        QCOMPARE(cutter.oversizedFrames(), 1);
    }

    void announcedParts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<int>("oversized");
        QTest::addColumn<int>("broken");

        // Under the cap of 64 bytes these tests cut with.
        const QByteArray picture = frame("picture");
        const QByteArray next = frame("next");
        const QByteArray scan = QByteArray("\xFF\xD8", 2) + segment(char(0xDA), "\x01\x02")
            + QByteArray("\x12\xFF\x00\x34\xFF\xD3\x56\xFF\xD9", 9);
        const QByteArray thumbnailInside
            = withSegment(frame("outer"), char(0xE1), QByteArray("Exif\0\0", 6) + frame("thumb"));

        // A length past the cap is passed over by the stream's delimiter lines, not counted off:
        // neither a length that never comes nor a picture that is sent is waited for.
        QTest::newRow("10^14 announced, a picture sent")
            << partAnnouncing(100'000'000'000'000, picture) + part(next, true) << QList<QByteArray> { next } << 1 << 0;
        QTest::newRow("10^14 announced, bytes with line ends sent")
            << partAnnouncing(100'000'000'000'000, QByteArray(500, 'x') + "\r\n--bx\r\n" + QByteArray(500, '-'))
                + part(next, false)
            << QList<QByteArray> { next } << 1 << 0;
        QTest::newRow("the closing delimiter")
            << partAnnouncing(100'000'000'000'000, picture) + "--b--\r\n" + part(next, false)
            << QList<QByteArray> { next } << 1 << 0;
        // Before any delimiter line there is no framing: the part is read as if it announced nothing.
        QTest::newRow("past the cap before any delimiter")
            << QByteArray("Content-Length: 100000000000000\r\n\r\n") + picture + part(next, true)
            << QList<QByteArray> { picture, next } << 0 << 0;

        // A part's picture must end where its length says.
        QTest::newRow("a length shorter than the picture")
            << partAnnouncing(picture.size() - 3, picture) + part(next, true) << QList<QByteArray> { next } << 0 << 1;
        QTest::newRow("a length shorter than a scan")
            << partAnnouncing(scan.size() - 4, scan) + part(next, true) << QList<QByteArray> { next } << 0 << 1;
        QTest::newRow("a length that ends with a thumbnail inside")
            << partAnnouncing(thumbnailInside.size() - 7, thumbnailInside) + part(next, true)
            << QList<QByteArray> { next } << 0 << 1;
        QTest::newRow("a length that takes in the next part's delimiter")
            << partAnnouncing(picture.size() + 7, picture) + part(next, true) << QList<QByteArray> { next } << 0 << 1;
        QTest::newRow("a length that takes in line ends after the picture")
            << partAnnouncing(picture.size() + 2, picture) + part(next, true) << QList<QByteArray> { picture, next } << 0
            << 0;
        QTest::newRow("a second picture inside a part")
            << partAnnouncing(picture.size() + next.size(), picture + next) + part(next, true)
            << QList<QByteArray> { next } << 0 << 1;
        QTest::newRow("a segment length below 2 inside a part")
            << partAnnouncing(8, QByteArray("\xFF\xD8\xFF\xFE\x00\x01\xFF\xD9", 8)) + part(next, true)
            << QList<QByteArray> { next } << 0 << 1;
        // Without a delimiter line the bytes after a broken part are read as between pictures.
        QTest::newRow("a broken part before any delimiter")
            << QByteArray("Content-Length: 5\r\n\r\n") + picture + next << QList<QByteArray> { next } << 0 << 1;
    }

    // Parts that announce a length past the cap, or one that does not fit their picture: dropped,
    // and the parts after them come through however the body is split.
    void announcedParts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QList<QByteArray>, frames);
        QFETCH(int, oversized);
        QFETCH(int, broken);
        for (const qsizetype chunkSize : { qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7), qsizetype(0) }) {
            MjpegFrameCutter cutter(64);
            QList<QByteArray> cut;
            const qsizetype step = chunkSize > 0 ? chunkSize : body.size();
            for (qsizetype start = 0; start < body.size(); start += step) {
                const QByteArray picture = cutter.feed(QByteArrayView(body).sliced(start, std::min(step, body.size() - start)));
                if (!picture.isEmpty()) {
                    cut.append(picture);
                }
            }
            QCOMPARE(cut, chunkSize > 0 ? frames : frames.mid(frames.size() - 1));
            QCOMPARE(cutter.oversizedFrames(), oversized);
            QCOMPARE(cutter.brokenFrames(), broken);
        }
    }

    // A camera that sends as fast as the connection takes, pictures or bytes without a picture
    // marker: while the interface thread is busy it can hand over no more than the buffers on the
    // way hold, and the view goes on afterwards.
    void floodingCamera_data()
    {
        QTest::addColumn<QList<QByteArray>>("frames");
        QTest::addColumn<bool>("pictures");

        QTest::newRow("pictures faster than shown") << QList<QByteArray> { FakeImages::photo(1), FakeImages::photo(2) }
                                                    << true;
        QTest::newRow("bytes with no picture markers") << QList<QByteArray> { QByteArray(64 * 1024, 'x') } << false;
    }

    void floodingCamera()
    {
        QFETCH(QList<QByteArray>, frames);
        QFETCH(bool, pictures);
        // The flood's own bounds are measured here, not the wait for a first picture.
        TimerIntervals::setInterval(TimerInterval::StreamFirstPicture, std::chrono::hours(1));

        std::shared_ptr<std::atomic<qint64>> sent;
        QString username;
        QString password;
        ThreadedFakeLogger flooding([&](FakeLogger &logger) {
            FakeIpCameraState &state = logger.state().area<FakeIpCameraState>();
            state.frames = frames;
            state.frameInterval = 0ms;
            sent = state.streamedBytes;
            username = state.username;
            password = state.password;
        });
        QVERIFY(flooding.startAndWait());
        QPointer<Mjpeg> view = new Mjpeg(QUrl(flooding.baseUrl() + streamPath), username, password,
            new QLabel(QStringLiteral("loading")), new QLabel(QStringLiteral("error")));
        m_app->navigator()->replaceAll(view);
        QTRY_VERIFY(sent->load() > 8 * StreamedReply::readBufferBytes);
        if (pictures) {
            QTRY_VERIFY(view->shownFrames() >= 2);
        }

        // Far more than the buffers between the camera and the view hold (the view's megabyte, the
        // connection's read buffer and the system's socket buffers: at most 3.7 MB in 40 runs beside
        // eight busy processes), far less than a second of loopback traffic (over 100 MB here when
        // nothing holds it back).
        constexpr qint64 bound = 32 * 1024 * 1024;
        const qint64 before = sent->load();
        QThread::msleep(1000);
        const qint64 meanwhile = sent->load() - before;
        QVERIFY2(meanwhile < bound, qPrintable(QStringLiteral("%1 bytes went out meanwhile").arg(meanwhile)));

        const int shown = view->shownFrames();
        QTRY_VERIFY(sent->load() > before + meanwhile + 8 * StreamedReply::readBufferBytes);
        if (pictures) {
            QTRY_VERIFY(view->shownFrames() > shown);
        } else {
            QCOMPARE(view->shownFrames(), 0);
        }
        QVERIFY(view->errorText().isEmpty());
        m_app->navigator()->replaceAll(new QWidget);
        AppFixture::settle();
    }

    // A camera that, once logged in to, answers with a head or chunk framing that never ends: the
    // view says so as soon as the bound is past, long before the wait for the head runs out, and the
    // camera is not read further.
    void endlessHead_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");

        QTest::newRow("endless header lines") << FakeResponse::endlessHeaderLines(200) << replyHeadTooLargeText();
        QTest::newRow("endless chunk-size line")
            << FakeResponse::endlessChunkSizeLine(200) << replyChunkLineTooLongText();
        QTest::newRow("endless status line") << FakeResponse::endlessStatusLine(200) << replyHeadTooLargeText();
    }

    void endlessHead()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        const auto sent = std::make_shared<std::atomic<qint64>>(0);
        answer.sentChunkBytes = sent;
        QString username;
        QString password;
        ThreadedFakeLogger hostile([&](FakeLogger &logger) {
            FakeIpCameraState &state = logger.state().area<FakeIpCameraState>();
            state.authorizedAnswer = answer;
            username = state.username;
            password = state.password;
        });
        QVERIFY(hostile.startAndWait());
        QElapsedTimer clock;
        clock.start();
        QPointer<Mjpeg> view = new Mjpeg(QUrl(hostile.baseUrl() + streamPath), username, password,
            new QLabel(QStringLiteral("loading")), new QLabel(QStringLiteral("error")));
        m_app->navigator()->replaceAll(view);
        QTRY_VERIFY(!view->errorText().isEmpty());
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(view->errorText(), text);
        QCOMPARE(view->shownFrames(), 0);

        QTest::qWait(100);
        const qint64 afterwards = sent->load();
        QVERIFY2(afterwards < 8 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes sent").arg(afterwards)));
        QTest::qWait(100);
        QCOMPARE(sent->load(), afterwards);
        m_app->navigator()->replaceAll(new QWidget);
        AppFixture::settle();
    }

    // A stream whose head has come but which brings no picture in time, however busy it keeps the
    // connection, is ended, and the view says that no picture has come, or how many came broken.
    void noPictureInTime_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("note");

        const QByteArray type = "multipart/x-mixed-replace; boundary=b";
        const QByteArray picture = part(jpeg(QSize(160, 90)), true);
        QList<QByteArray> trickle;
        for (const char byte : picture) {
            trickle.append(QByteArray(1, byte));
        }
        QTest::newRow("a picture a byte at a time")
            << FakeResponse::stream(200, type, trickle, 20ms, true) << QStringLiteral("Kameradan görüntü gelmedi.");
        // Each chunk-size line just within its bound.
        FakeResponse extensions = FakeResponse::stream(
            200, type, { "1;" + QByteArray(HttpReplyReader::maximumLineBytes - 8, 'e') + "\r\nx\r\n" }, 0ms, true);
        extensions.chunkPlace = FakeResponse::ChunkPlace::RawFraming;
        QTest::newRow("one-byte chunks with long extensions, as fast as taken")
            << extensions << QStringLiteral("Kameradan görüntü gelmedi.");
        // Each part announces half its picture.
        const QByteArray whole = jpeg(QSize(160, 90));
        const QByteArray broken = partAnnouncing(whole.size() / 2, whole);
        QTest::newRow("broken parts, for ever") << FakeResponse::stream(200, type, { broken }, 50ms, true)
                                                << QStringLiteral("kare bozuktu; görüntü gelmedi.");
        QTest::newRow("three broken parts, then the end") << FakeResponse::stream(200, type, { broken, broken, broken },
            20ms, false) << QStringLiteral("Kameradan gelen 3 kare bozuktu; görüntü gelmedi.");
    }

    void noPictureInTime()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, note);
        constexpr std::chrono::milliseconds wait { 1500 };
        TimerIntervals::setInterval(TimerInterval::StreamFirstPicture, wait);
        camera().authorizedAnswer = answer;
        QElapsedTimer clock;
        clock.start();
        QPointer<Mjpeg> view = showView(camera().password);
        QTRY_VERIFY_WITH_TIMEOUT(!view->errorText().isEmpty(), 20'000);
        QVERIFY2(clock.elapsed() < wait.count() + 5'000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(view->errorText().endsWith(note), qPrintable(view->errorText()));
        QCOMPARE(view->noteText(), view->errorText());
        QVERIFY(CHECKED_CHILD(view.data(), QLabel, "mjpegNote")->isVisible());
        QCOMPARE(view->shownFrames(), 0);
        QVERIFY(!view->isConnected());
        QTRY_COMPARE(m_camera->openConnections(), 0);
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
        const QList<QLabel *> labels = view->findChildren<QLabel *>();
        const auto errorContent = std::find_if(
            labels.cbegin(), labels.cend(), [](const QLabel *label) { return label->text() == QLatin1String("error"); });
        QVERIFY(errorContent != labels.cend());
        QVERIFY((*errorContent)->isVisible());
    }

    void markerBytesInSegments_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<bool>("announceLength");

        const QSize size(160, 90);
        QTest::newRow("Exif thumbnail, announced length") << pictureWithThumbnail(size) << true;
        QTest::newRow("Exif thumbnail, no length") << pictureWithThumbnail(size) << false;
        QTest::newRow("comment holding FF D9, announced length") << pictureWithComment(size) << true;
        QTest::newRow("comment holding FF D9, no length") << pictureWithComment(size) << false;
    }

    // The view shows the camera's whole picture, not the thumbnail or a piece cut at a marker
    // inside a segment.
    void markerBytesInSegments()
    {
        QFETCH(QByteArray, picture);
        QFETCH(bool, announceLength);
        camera().frames = { picture };
        camera().announceLength = announceLength;
        QPointer<Mjpeg> view = showView(camera().password);
        QTRY_VERIFY(view->shownFrames() >= 2);
        QCOMPARE(view->image().size(), QSize(160, 90));
        QVERIFY(view->errorText().isEmpty());
    }

    void lyingParts_data()
    {
        QTest::addColumn<bool>("tooLarge");
        QTest::addColumn<QString>("note");

        QTest::newRow("a part announcing 10^14 bytes")
            << true << QStringLiteral("Kameradan gelen bir kare gösterilemeyecek kadar büyüktü.");
        // Its first half decodes into a picture of the full size, the rest grey.
        QTest::newRow("a part announcing half its picture") << false << QString();
    }

    // A part that announces more than the view takes, or less than its picture, is skipped: the
    // view never shows it, says so when it was too large, and shows the good pictures after it.
    void lyingParts()
    {
        QFETCH(bool, tooLarge);
        QFETCH(QString, note);
        const QSize lyingSize(320, 180);
        const QSize goodSize(160, 90);
        const QByteArray lying = jpeg(lyingSize);
        const qint64 announced = tooLarge ? 100'000'000'000'000 : lying.size() / 2;
        camera().frames = { lying };
        for (int good = 0; good < 20; ++good) {
            camera().frames.append(jpeg(goodSize));
        }
        camera().announcedLengths.insert(0, announced);
        camera().endlessStream = false;
        QPointer<Mjpeg> view = showView(camera().password);
        QList<QSize> shown;
        connect(view, &Mjpeg::frameShown, this, [&] { shown.append(view->image().size()); });
        QCOMPARE(view->noteText(), QString());
        QTRY_VERIFY(!view->isConnected());
        QVERIFY(!shown.isEmpty());
        QCOMPARE(QSet<QSize>(shown.cbegin(), shown.cend()), QSet<QSize> { goodSize });
        QCOMPARE(view->noteText(), note);
        QCOMPARE(CHECKED_CHILD(view, QLabel, "mjpegNote")->isVisible(), !note.isEmpty());
        QVERIFY(view->errorText().isEmpty());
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
