// The MJPEG view against the fake camera sending 1280x720 pictures at 25 a second: pictures shown
// a second, the interface thread's busy share and the share of it spent decoding, and whether any
// memory grows with the stream's length. The same against a camera that sends as fast as the view
// takes, pictures or bytes without a picture marker. Also the cutting of a stream into pictures alone.
//
// The camera runs on a thread of its own, so its work never counts as the view's.

#include "common/timer_intervals.h"
#include "components/cameras/mjpeg.h"
#include "fake_logger.h"
#include "process_figures.h"
#include "helpers/mjpeg_frame_cutter.h"
#include "routes/fake_ip_camera_state.h"
#include "threaded_fake_logger.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace std::chrono_literals;

constexpr QSize pictureSize(1280, 720);
constexpr std::chrono::milliseconds frameInterval = 40ms;

// A camera-like 1280x720 JPEG picture: a gradient with a number, so pictures differ.
QByteArray picture(int number)
{
    QImage image(pictureSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, pictureSize.width(), pictureSize.height());
    gradient.setColorAt(0, QColor(20 * number % 255, 90, 160));
    gradient.setColorAt(1, QColor(230, 200, 40 * number % 255));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(180);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(number));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    return bytes;
}

QList<QByteArray> &pictures()
{
    static QList<QByteArray> all = [] {
        QList<QByteArray> made;
        for (int number = 1; number <= 4; ++number) {
            made.append(picture(number));
        }
        return made;
    }();
    return all;
}

// The fake camera on a thread of its own, sending `frames` without end; `interval` 0: as fast as the
// view takes them.
class Camera
{
public:
    explicit Camera(QList<QByteArray> frames = pictures(), std::chrono::milliseconds interval = frameInterval)
        : m_server([this, frames = std::move(frames), interval](FakeLogger &camera) {
            FakeIpCameraState &state = camera.state().area<FakeIpCameraState>();
            state.frames = frames;
            state.frameInterval = interval;
            state.endlessStream = true;
            m_username = state.username;
            m_password = state.password;
            m_sent = state.streamedBytes;
        })
    {
        m_server.startAndWait();
    }

    QString baseUrl() const { return m_server.baseUrl(); }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    // The bytes of the stream sent so far.
    qint64 sent() const { return m_sent->load(); }

private:
    std::shared_ptr<std::atomic<qint64>> m_sent;
    QString m_username;
    QString m_password;
    ThreadedFakeLogger m_server;
};

// CPU seconds to decode one of the pictures, as the view decodes each one it shows.
double decodeSeconds()
{
    constexpr int rounds = 40;
    const double before = threadCpuSeconds();
    for (int round = 0; round < rounds; ++round) {
        QImage image;
        image.loadFromData(pictures().at(round % pictures().size()), "JPEG");
        benchmark::DoNotOptimize(image);
    }
    return (threadCpuSeconds() - before) / rounds;
}

struct ViewFigures
{
    double shownPerSecond = 0;
    double busyShare = 0;
    long memoryGrowthKilobytes = 0;
};

// One window of the view shown at 1280x720 against the camera, after its first picture (or, when
// none comes, ten seconds). The event loop sleeps while nothing arrives, so the busy share is the
// view's own work; memory is compared between the window's halves.
ViewFigures watch(const Camera &camera, std::chrono::seconds window)
{
    Mjpeg view(QUrl(camera.baseUrl() + QStringLiteral("/cgi-bin/mjpg/video.cgi")), camera.username(),
        camera.password(), new QLabel, new QLabel);
    view.resize(pictureSize);
    view.show();
    QEventLoop loop;
    QObject::connect(&view, &Mjpeg::frameShown, &loop, &QEventLoop::quit);
    QTimer firstPictureLimit;
    firstPictureLimit.setSingleShot(true);
    QObject::connect(&firstPictureLimit, &QTimer::timeout, &loop, &QEventLoop::quit);
    firstPictureLimit.start(10s);
    loop.exec();
    firstPictureLimit.stop();
    QObject::disconnect(&view, &Mjpeg::frameShown, &loop, &QEventLoop::quit);
    const int firstShown = view.shownFrames();
    const double cpuBefore = threadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    long halfwayMemory = 0;
    QTimer::singleShot(window / 2, &loop, [&halfwayMemory] { halfwayMemory = peakResidentKilobytes(); });
    QTimer::singleShot(window, &loop, &QEventLoop::quit);
    loop.exec();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    return { (view.shownFrames() - firstShown) / seconds, (threadCpuSeconds() - cpuBefore) / seconds,
        peakResidentKilobytes() - halfwayMemory };
}

// One window of the live view; the counters are per second of stream.
void liveView(benchmark::State &state)
{
    const auto window = std::chrono::seconds(state.range(0));
    Camera camera;
    const double decodeEach = decodeSeconds();
    ViewFigures figures;
    for (auto _ : state) {
        figures = watch(camera, window);
    }
    state.counters["shown_per_s"] = figures.shownPerSecond;
    state.counters["sent_per_s"] = 1000.0 / double(frameInterval.count());
    state.counters["ui_thread_busy_share"] = figures.busyShare;
    state.counters["decode_share"] = figures.shownPerSecond * decodeEach;
    state.counters["decode_ms_each"] = decodeEach * 1000;
    // Second half against first: a queue of pictures would show here.
    state.counters["memory_growth_kB"] = double(figures.memoryGrowthKilobytes);
}
BENCHMARK(liveView)->Arg(6)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A camera that sends as fast as the view takes: 1280x720 pictures (argument 0), or bytes with no
// picture marker (argument 1). The interface thread must stay mostly idle and the memory flat.
void floodingCamera(benchmark::State &state)
{
    const bool markers = state.range(0) == 0;
    // The flood is measured for as long as it lasts, not ended for bringing no picture.
    TimerIntervals::setInterval(TimerInterval::StreamFirstPicture, std::chrono::hours(1));
    Camera camera(markers ? pictures() : QList<QByteArray> { QByteArray(64 * 1024, 'x') }, 0ms);
    ViewFigures figures;
    qint64 sentBefore = 0;
    qint64 sentAfter = 0;
    for (auto _ : state) {
        sentBefore = camera.sent();
        figures = watch(camera, 6s);
        sentAfter = camera.sent();
    }
    TimerIntervals::resetAll();
    state.SetLabel(markers ? "pictures" : "no picture markers");
    state.counters["shown_per_s"] = figures.shownPerSecond;
    state.counters["ui_thread_busy_share"] = figures.busyShare;
    state.counters["memory_growth_kB"] = double(figures.memoryGrowthKilobytes);
    // What the view took in, first picture's wait included: the busy share's work per byte.
    state.counters["received_MB_per_s"]
        = benchmark::Counter(double(sentAfter - sentBefore) / (1024 * 1024), benchmark::Counter::kIsRate);
}
BENCHMARK(floodingCamera)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A camera whose stream brings no picture: its picture a byte every 20 ms (argument 0), one-byte
// chunks each with a chunk-size line of nearly 8 KB as fast as the view takes them (1), or parts
// that all announce half their picture, one every 40 ms (2). The figure is how long after the
// request the view says that no picture has come, or how many came broken (goal: within a few
// seconds; the bound is 10 s from the head).
void noPictureTold(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QByteArray type = "multipart/x-mixed-replace; boundary=b";
    const QByteArray whole = pictures().first();
    FakeResponse answer;
    if (kind == 0) {
        QList<QByteArray> bytes;
        const QByteArray part = "--b\r\nContent-Type: image/jpeg\r\n\r\n" + whole + "\r\n";
        for (const char byte : part) {
            bytes.append(QByteArray(1, byte));
        }
        answer = FakeResponse::stream(200, type, bytes, 20ms, true);
    } else if (kind == 1) {
        answer = FakeResponse::stream(
            200, type, { "1;" + QByteArray(8 * 1024 - 8, 'e') + "\r\nx\r\n" }, 0ms, true);
        answer.chunkPlace = FakeResponse::ChunkPlace::RawFraming;
    } else {
        const QByteArray broken = "--b\r\nContent-Type: image/jpeg\r\nContent-Length: "
            + QByteArray::number(whole.size() / 2) + "\r\n\r\n" + whole + "\r\n";
        answer = FakeResponse::stream(200, type, { broken }, frameInterval, true);
    }
    QString username;
    QString password;
    ThreadedFakeLogger camera([&](FakeLogger &logger) {
        FakeIpCameraState &cameraState = logger.state().area<FakeIpCameraState>();
        cameraState.authorizedAnswer = answer;
        username = cameraState.username;
        password = cameraState.password;
    });
    if (!camera.startAndWait()) {
        state.SkipWithError("the fake camera did not start");
        return;
    }
    for (auto _ : state) {
        Mjpeg view(QUrl(camera.baseUrl() + QStringLiteral("/cgi-bin/mjpg/video.cgi")), username, password,
            new QLabel, new QLabel);
        view.resize(pictureSize);
        view.show();
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QObject::connect(&view, &Mjpeg::failed, &loop, &QEventLoop::quit);
        QTimer::singleShot(60s, &loop, &QEventLoop::quit);
        loop.exec();
        state.counters["told_s"] = view.errorText().isEmpty() ? -1.0 : double(clock.elapsed()) / 1000.0;
        state.SetLabel(view.errorText().toStdString());
    }
}
BENCHMARK(noPictureTold)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The cutting alone: a multipart stream of 1280x720 pictures in 16 kB chunks, each part with its
// Content-Length (argument 0) or without, cut by the pictures' own structure (argument 1).
void cutFrames(benchmark::State &state)
{
    const bool announced = state.range(0) == 0;
    QByteArray body;
    for (int round = 0; round < 25; ++round) {
        const QByteArray &frame = pictures().at(round % pictures().size());
        const QByteArray length = announced ? "Content-Length: " + QByteArray::number(frame.size()) + "\r\n" : QByteArray();
        body += "--frame\r\nContent-Type: image/jpeg\r\n" + length + "\r\n" + frame + "\r\n";
    }
    constexpr qsizetype chunk = 16 * 1024;
    qsizetype frames = 0;
    for (auto _ : state) {
        MjpegFrameCutter cutter;
        for (qsizetype start = 0; start < body.size(); start += chunk) {
            benchmark::DoNotOptimize(cutter.feed(QByteArrayView(body).sliced(start, std::min(chunk, body.size() - start))));
        }
        frames += cutter.completedFrames();
    }
    state.SetLabel(announced ? "announced lengths" : "no lengths");
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(cutFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
