// Loggers whose answers go past every bound a reply should keep, each fake logger serving from a
// thread of its own. The figure is how far the process's peak resident memory rose over where it
// stood before the requests went out ("peak_rise_mb"), and how long they took to end ("ended_s").
//
// endlessLogins/5: five logins at once, each answered with a body that never ends and announces no
// length (goal: under 64 MB).
// largeLogins/50/1: fifty logins at once, as "Bring Current Data" logs in to every saved station,
// each answered with a body of 31 MB with its length announced (/1) or not (/0) (goal: under 300 MB).
// largeInstantValues/50/1: the next read of the same run, the instant values, answered likewise: a
// read, whose cap lets a long document through, fifty at once.
// uploadEndlessHeaders, uploadEndlessChunkSizeLine: a key/value table upload answered with header
// lines that never end, or with a chunk-size line that never ends (goal: it ends within its answer
// limit of 30 s, under 150 MB). It is stopped after 60 s if it does not end by itself ("ended" 0).
//
// Large and many valid replies, with the calling thread watched as the window's would be (a timer
// every 5 ms: "longest_stall_ms"):
// largeValidReply/0: a stored file of 63 MB downloaded, as the gallery does (goal: under 100 ms).
// largeValidReply/1: the same download answered 404 with 63 MB of valid JSON that holds a "msg"
// (goal: under 100 ms, bounded memory).
// largeValidReply/2: the list of stored images, 15.9 MB of valid JSON, read into its model (goal:
// under 100 ms).
// currentDataOf50: "Bring Current Data" from fifty loggers at once (a login, the device status and
// the instant values of each, as the station list reads them), each answering the instant values
// with 15.9 MB of valid, dense JSON: a list of empty lists beside the values, which takes some
// sixteen times its length to parse ("read" of 50; goal: all read within 1 GB).
// headLatency: a hundred reads, one every 30 ms, each followed by 20 ms of the calling thread's own
// work, as a window lays out the screen whose data it has just asked for: the time from the
// connection's acceptance to the request's first byte at the logger (goal: a median under 2 ms).
// chunkExtensionFlood: a read answered with chunks of one byte, each with an 8 KB extension, until
// its time limit of 30 s: the calling thread's processor time meanwhile (goal: no framing there).
// uploadTrickledAnswer/0..2: the same upload answered a byte every 2 s (0), with a "100 Continue"
// every 2 s (1), or with a head and then a body of a byte a second (2) (goal: it ends within its
// answer limit of 30 s once the logger has the body, however the answer trickles).
// tunnelAnswerWithoutEnd: an https read through an HTTP proxy that answers the request for its
// tunnel with "200" and then header lines without end, as fast as they are taken (goal: refused at
// the head's bound of 64 KB, at once, the memory barely rising; it once grew past 2 GB).

#include "api/device_manager/authentication_requests.h"
#include "api/device_manager/camera_requests.h"
#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/status_requests.h"
#include "api/http/request_canceller.h"
#include "fake_proxy.h"
#include "helpers/saved_station_values.h"
#include "process_figures.h"
#include "threaded_fake_logger.h"
#include "tick_watch.h"

#include <QCoreApplication>
#include <QNetworkProxyFactory>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <QCoro/QCoroFuture>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qint64 largeReplyBytes = 31 * 1024 * 1024;

using Loggers = std::vector<std::unique_ptr<ThreadedFakeLogger>>;

// `count` fake loggers, each answering `path` with what `response` gives.
Loggers startLoggers(int count, const QString &path, const std::function<FakeResponse()> &response)
{
    Loggers loggers;
    for (int index = 0; index < count; ++index) {
        loggers.push_back(std::make_unique<ThreadedFakeLogger>(
            [path, response](FakeLogger &logger) { logger.setFault(path, FakeFault::reply(response())); }));
        if (!loggers.back()->startAndWait()) {
            return {};
        }
    }
    return loggers;
}

// Runs one request per logger, all at once, until every one has ended; sets the figures.
template <typename Start> void measureAtOnce(benchmark::State &state, const Loggers &loggers, Start start)
{
    using Task = decltype(start(QString()));
    const double before = residentMegabytes();
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    std::vector<Task> running;
    for (const std::unique_ptr<ThreadedFakeLogger> &logger : loggers) {
        running.push_back(start(logger->baseUrl()));
    }
    int failed = 0;
    for (Task &task : running) {
        failed += QCoro::waitFor(std::move(task)).has_value() ? 0 : 1;
    }
    state.counters["ended_s"] = static_cast<double>(clock.elapsed()) / 1000.0;
    state.counters["peak_rise_mb"] = peakMegabytes() - before;
    state.counters["failed"] = failed;
}

void endlessLogins(benchmark::State &state)
{
    const Loggers loggers = startLoggers(int(state.range(0)), QStringLiteral("/api/v1/authentication"), [] {
        return FakeResponse::stream(
            200, "application/json; charset=utf-8", { QByteArray(64 * 1024, 'x') }, std::chrono::milliseconds(0), true);
    });
    for (auto _ : state) {
        measureAtOnce(state, loggers,
            [](const QString &base) { return fetchLogin(base, QStringLiteral("admin"), QStringLiteral("admin")); });
    }
}
BENCHMARK(endlessLogins)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void largeLogins(benchmark::State &state)
{
    const bool announced = state.range(1) != 0;
    const Loggers loggers = startLoggers(int(state.range(0)), QStringLiteral("/api/v1/authentication"), [announced] {
        return FakeResponse::large(200, "application/json; charset=utf-8", largeReplyBytes, announced);
    });
    for (auto _ : state) {
        measureAtOnce(state, loggers,
            [](const QString &base) { return fetchLogin(base, QStringLiteral("admin"), QStringLiteral("admin")); });
    }
}
BENCHMARK(largeLogins)->Args({ 50, 1 })->Args({ 50, 0 })->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void largeInstantValues(benchmark::State &state)
{
    const bool announced = state.range(1) != 0;
    const Loggers loggers = startLoggers(int(state.range(0)), QStringLiteral("/api/v1/instant-values"), [announced] {
        return FakeResponse::large(200, "application/json; charset=utf-8", largeReplyBytes, announced);
    });
    for (auto _ : state) {
        measureAtOnce(
            state, loggers, [](const QString &base) { return fetchInstantValueList(base, QStringLiteral("t")); });
    }
}
BENCHMARK(largeInstantValues)
    ->Args({ 50, 1 })
    ->Args({ 50, 0 })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A key/value table upload whose answer never ends, or trickles.
void uploadEndlessAnswer(benchmark::State &state, const std::function<FakeResponse()> &answer)
{
    const Loggers loggers = startLoggers(1, QStringLiteral("/api/v1/upload-key-value-table-file"), answer);
    QTemporaryDir folder;
    const QString table = folder.filePath(QStringLiteral("table.db"));
    {
        QFile file(table);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(64 * 1024, 't'));
    }
    for (auto _ : state) {
        RequestCanceller canceller;
        QTimer::singleShot(std::chrono::seconds(60), &canceller, &RequestCanceller::cancel);
        measureAtOnce(state, loggers, [&](const QString &base) {
            return uploadKeyValueTableFile(base, QStringLiteral("t"), table, QStringLiteral("t"), {}, &canceller);
        });
        state.counters["ended"] = canceller.isCancelled() ? 0 : 1;
    }
}

void uploadEndlessHeaders(benchmark::State &state)
{
    uploadEndlessAnswer(state, [] { return FakeResponse::endlessHeaderLines(200); });
}
BENCHMARK(uploadEndlessHeaders)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void uploadEndlessChunkSizeLine(benchmark::State &state)
{
    uploadEndlessAnswer(state, [] { return FakeResponse::endlessChunkSizeLine(200); });
}
BENCHMARK(uploadEndlessChunkSizeLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// `length` bytes of valid JSON: `{"msg":...` or `{"instants":[],"alarms":[],` then a dense list of
// empty lists ("[],") to the length.
QByteArray denseDocument(const QByteArray &head, qint64 length)
{
    QByteArray document = head + R"("dense":[)";
    const qint64 lists = (length - document.size() - 4) / 3;
    document += QByteArray("[],").repeated(lists) + "[]]}";
    return document;
}

// {"stored_images":[...]} of about `length` bytes, about 75 bytes an image.
QByteArray storedImageList(qint64 length)
{
    QByteArray body = R"({"stored_images":[)";
    for (int index = 0; body.size() < length; ++index) {
        body += (index > 0 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(index) + R"(,"created_at":)"
            + QByteArray::number(1'700'000'000'000 + index) + R"(,"file_type":1,"file_name":"photo_)"
            + QByteArray::number(index) + R"(.jpg"})";
    }
    return body + "]}";
}

// The pieces of `document`, 64 kB each, sharing its bytes: a logger sends them as fast as the
// client takes them, so that it holds no copy of a reply the client has not read yet. `document`
// must outlive the pieces.
QList<QByteArray> piecesOf(const QByteArray &document)
{
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < document.size(); at += 64 * 1024) {
        pieces.append(
            QByteArray::fromRawData(document.constData() + at, std::min<qsizetype>(64 * 1024, document.size() - at)));
    }
    return pieces;
}

// `document` in pieces as fast as the client takes them, without a Content-Length.
FakeResponse streamedDocument(int status, const QByteArray &document)
{
    return FakeResponse::stream(
        status, "application/json; charset=utf-8", piecesOf(document), std::chrono::milliseconds(0));
}

// Runs `work` (until the task it starts has ended) with this thread watched and the peak memory
// measured; true when it succeeded.
template <typename Start> bool watchWhile(benchmark::State &state, Start start)
{
    resetPeak();
    const double before = peakMegabytes();
    const double cpuBefore = threadCpuSeconds();
    TickWatch ticks;
    ticks.start();
    const bool succeeded = QCoro::waitFor(start());
    ticks.stop();
    state.counters["longest_stall_ms"] = ticks.longest();
    state.counters["calling_thread_cpu_s"] = threadCpuSeconds() - cpuBefore;
    state.counters["peak_rise_mb"] = peakMegabytes() - before;
    return succeeded;
}

void largeValidReply(benchmark::State &state)
{
    constexpr qint64 fileBytes = 63 * 1024 * 1024;
    const QString downloadPath = QStringLiteral("/api/v1/stored-images/download-image/1");
    const QString listPath = QStringLiteral("/api/v1/stored-images");
    const int kind = int(state.range(0));
    const QByteArray refusal = denseDocument(R"({"msg":"Dosya bulunamadı",)", fileBytes);
    const QByteArray list = storedImageList(15'900'000);
    ThreadedFakeLogger logger([&](FakeLogger &fake) {
        if (kind == 0) {
            fake.setFault(downloadPath, FakeFault::reply(FakeResponse::large(200, "image/jpeg", fileBytes, true)));
        } else if (kind == 1) {
            fake.setFault(downloadPath, FakeFault::reply(streamedDocument(404, refusal)));
        } else {
            fake.setFault(listPath, FakeFault::reply(streamedDocument(200, list)));
        }
    });
    if (!logger.startAndWait()) {
        state.SkipWithError("the logger did not listen");
        return;
    }
    const QString base = logger.baseUrl();
    for (auto _ : state) {
        const bool succeeded = watchWhile(state, [&]() -> QCoro::Task<bool> {
            if (kind == 0) {
                const Result<ReplyBytes> file = co_await fetchStoredImageDownload(base, QStringLiteral("t"), 1);
                co_return file && file->bytes.size() == fileBytes;
            }
            if (kind == 1) {
                const Result<ReplyBytes> file = co_await fetchStoredImageDownload(base, QStringLiteral("t"), 1);
                co_return !file && file.error() == QStringLiteral("Dosya bulunamadı");
            }
            const Result<QList<StoredImage>> images = co_await fetchStoredImageList(base, QStringLiteral("t"));
            co_return images && !images->isEmpty();
        });
        if (!succeeded) {
            state.SkipWithError("the reply was not read as it should be");
        }
    }
}
BENCHMARK(largeValidReply)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void currentDataOf50(benchmark::State &state)
{
    const QByteArray instants = denseDocument(R"({"instants":[],"alarms":[],)", 15'900'000);
    Loggers loggers;
    for (int index = 0; index < 50; ++index) {
        loggers.push_back(std::make_unique<ThreadedFakeLogger>([&instants](FakeLogger &logger) {
            logger.addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
            logger.setFault(
                QStringLiteral("/api/v1/instant-values"), FakeFault::reply(streamedDocument(200, instants)));
        }));
        if (!loggers.back()->startAndWait()) {
            state.SkipWithError("a logger did not listen");
            return;
        }
    }
    for (auto _ : state) {
        const double before = residentMegabytes();
        const double cpuBefore = threadCpuSeconds();
        resetPeak();
        TickWatch ticks;
        ticks.start();
        QElapsedTimer clock;
        clock.start();
        std::vector<QFuture<Result<SavedStationValues::Visit>>> visits;
        for (const std::unique_ptr<ThreadedFakeLogger> &logger : loggers) {
            visits.push_back(
                SavedStationValues::visit(logger->baseUrl(), QStringLiteral("admin"), QStringLiteral("admin")));
        }
        const auto awaited
            = [](QFuture<Result<SavedStationValues::Visit>> visit) -> QCoro::Task<Result<SavedStationValues::Visit>> {
            co_return co_await visit;
        };
        int read = 0;
        QStringList failures;
        for (QFuture<Result<SavedStationValues::Visit>> &visit : visits) {
            const Result<SavedStationValues::Visit> outcome = QCoro::waitFor(awaited(std::move(visit)));
            read += outcome ? 1 : 0;
            if (!outcome && !failures.contains(outcome.error())) {
                failures.append(outcome.error());
            }
        }
        ticks.stop();
        state.counters["ended_s"] = static_cast<double>(clock.elapsed()) / 1000.0;
        state.counters["peak_rise_mb"] = peakMegabytes() - before;
        state.counters["read"] = read;
        state.counters["longest_stall_ms"] = ticks.longest();
        state.counters["calling_thread_cpu_s"] = threadCpuSeconds() - cpuBefore;
        state.SetLabel(failures.join(QStringLiteral(" | ")).toStdString());
    }
}
BENCHMARK(currentDataOf50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A logger of its own that notes, for each connection, the time from its acceptance to the first
// byte of the request, and answers {}.
class HeadTimer : public QThread
{
public:
    ~HeadTimer() override
    {
        quit();
        wait();
    }

    quint16 startAndWait()
    {
        start();
        m_ready.acquire();
        return m_port;
    }

    std::vector<double> latencies()
    {
        const QMutexLocker locker(&m_mutex);
        return m_latencies;
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                auto clock = std::make_shared<QElapsedTimer>();
                clock->start();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, clock] {
                    if (clock->isValid()) {
                        const QMutexLocker locker(&m_mutex);
                        m_latencies.push_back(double(clock->nsecsElapsed()) / 1e6);
                        clock->invalidate();
                    }
                    if (socket->readAll().contains("\r\n\r\n")) {
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_ready.release();
        exec();
    }

private:
    QSemaphore m_ready;
    quint16 m_port = 0;
    QMutex m_mutex;
    std::vector<double> m_latencies;
};

void headLatency(benchmark::State &state)
{
    HeadTimer logger;
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(logger.startAndWait());
    for (auto _ : state) {
        // A read every 30 ms, each followed by 20 ms of the window's own work (a screen laid out
        // while its data is asked for).
        std::vector<QCoro::Task<Result<ReplyBytes>>> reads;
        QTimer sending;
        QObject::connect(&sending, &QTimer::timeout, [&] {
            LoggerRequest request(
                QByteArrayLiteral("GET"), QStringLiteral("/api/v1/x"), HeaderKind::Read, QStringLiteral("t"), 200);
            reads.push_back(requestStatus(base, request));
            QElapsedTimer working;
            working.start();
            while (working.nsecsElapsed() < 20'000'000) { }
            if (reads.size() == 100) {
                sending.stop();
            }
        });
        sending.start(30);
        while (sending.isActive()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        for (QCoro::Task<Result<ReplyBytes>> &read : reads) {
            QCoro::waitFor(std::move(read));
        }
    }
    std::vector<double> latencies = logger.latencies();
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) {
        state.SkipWithError("no request arrived");
        return;
    }
    state.counters["median_ms"] = latencies.at(latencies.size() / 2);
    state.counters["p90_ms"] = latencies.at(latencies.size() * 9 / 10);
    state.counters["max_ms"] = latencies.back();
}
BENCHMARK(headLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void chunkExtensionFlood(benchmark::State &state)
{
    const QString path = QStringLiteral("/api/v1/instant-values");
    const Loggers loggers = startLoggers(1, path, [] {
        FakeResponse response = FakeResponse::stream(200, "application/json; charset=utf-8",
            { "1;e=" + QByteArray(8 * 1024 - 8, 'e') + "\r\nx\r\n" }, std::chrono::milliseconds(0), true);
        response.chunkPlace = FakeResponse::ChunkPlace::RawFraming;
        return response;
    });
    for (auto _ : state) {
        const double before = threadCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        const Result<InstantValuesResponse> read
            = QCoro::waitFor(fetchInstantValueList(loggers.front()->baseUrl(), QStringLiteral("t")));
        state.counters["ended_s"] = static_cast<double>(clock.elapsed()) / 1000.0;
        state.counters["calling_thread_cpu_s"] = threadCpuSeconds() - before;
        state.counters["failed"] = read ? 0 : 1;
    }
}
BENCHMARK(chunkExtensionFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void uploadTrickledAnswer(benchmark::State &state)
{
    const int kind = int(state.range(0));
    uploadEndlessAnswer(state, [kind] {
        using std::chrono::seconds;
        if (kind == 0) {
            return FakeResponse::trickled(
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", seconds(2));
        }
        if (kind == 1) {
            return FakeResponse::endlessInterimHeads(seconds(2));
        }
        return FakeResponse::stream(200, "application/json", QList<QByteArray>(120, QByteArray(" ")), seconds(1));
    });
}
BENCHMARK(uploadTrickledAnswer)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void tunnelAnswerWithoutEnd(benchmark::State &state)
{
    FakeProxy proxy;
    if (!proxy.start()) {
        state.SkipWithError("the proxy did not start");
        return;
    }
    proxy.setConnectAnswer(FakeProxy::ConnectAnswer::EndlessHeaderLines);
    qputenv("https_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.port()));
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    for (auto _ : state) {
        const double before = residentMegabytes();
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        LoggerRequest request(QByteArrayLiteral("GET"), QStringLiteral("/api/v1/device-status"), HeaderKind::Read,
            QStringLiteral("t"), 200);
        const Result<ReplyBytes> reply
            = QCoro::waitFor(requestStatus(QStringLiteral("https://logger.invalid"), std::move(request)));
        state.counters["ended_s"] = static_cast<double>(clock.elapsed()) / 1000.0;
        state.counters["peak_rise_mb"] = peakMegabytes() - before;
        state.SetLabel(reply ? std::string("succeeded") : reply.error().toStdString());
    }
    qunsetenv("https_proxy");
}
BENCHMARK(tunnelAnswerWithoutEnd)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
