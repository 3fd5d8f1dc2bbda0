// The logger client on slow links and against small loggers, each fake logger serving from a thread
// of its own.
//
// slowReaderUpload: a key/value table upload of 8 MB to a logger that takes it at 500 KB/s and
// answers at once after the last byte, the standard limit (the body's silence and the answer's
// time) set to 3 s. Figures: whether it succeeded ("succeeded"), when it ended ("ended_s") and when
// the logger took the last byte ("last_byte_taken_s"). Goal: it succeeds, after the last byte.
// readsAtOnce/20: twenty reads at once to one logger that answers each after 200 ms. Figure: the
// most connections the logger had open at once ("peak_connections"; goal: 6).
// readsAtOnce/50/1: fifty reads at once to a logger that serves one connection at a time, 50 ms a
// request, with the standard limit of 30 s. Figures: how many succeeded ("succeeded"; goal: 50) and
// when the last ended ("ended_s").

#include "api/http/host_connection_limiter.h"
#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/logger_request.h"
#include "threaded_fake_logger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

namespace {

using namespace std::chrono_literals;

const QString tablePath = QStringLiteral("/api/v1/upload-key-value-table-file");
const QString readPath = QStringLiteral("/api/v1/bench-read");

void slowReaderUpload(benchmark::State &state)
{
    constexpr qint64 bodyBytes = 8 * 1024 * 1024;
    constexpr qint64 rate = 500 * 1024;
    auto lastByteTaken = std::make_shared<std::atomic<qint64>>(0);
    QString token;
    ThreadedFakeLogger logger([lastByteTaken, &token](FakeLogger &fake) {
        fake.addUser(QStringLiteral("admin"), QStringLiteral("admin"), 1);
        token = fake.tokenFor(QStringLiteral("admin"));
        fake.setFault(tablePath, FakeFault::readSlowly(rate));
        QObject::connect(&fake, &FakeLogger::requestReceived, &fake,
            [lastByteTaken] { *lastByteTaken = QDateTime::currentMSecsSinceEpoch(); });
    });
    if (!logger.startAndWait()) {
        state.SkipWithError("the fake logger did not start");
        return;
    }
    QTemporaryDir folder;
    const QString table = folder.filePath(QStringLiteral("table.db"));
    {
        QFile file(table);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray(bodyBytes, 't'));
    }
    RequestTimeLimits::set(3s, RequestTimeLimits::defaultProbe);
    for (auto _ : state) {
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        const Result<void> sent
            = QCoro::waitFor(uploadKeyValueTableFile(logger.baseUrl(), token, table, QStringLiteral("t"), {}));
        state.counters["ended_s"] = double(QDateTime::currentMSecsSinceEpoch() - start) / 1000.0;
        state.counters["last_byte_taken_s"]
            = lastByteTaken->load() > 0 ? double(lastByteTaken->load() - start) / 1000.0 : -1.0;
        state.counters["succeeded"] = sent ? 1 : 0;
    }
    RequestTimeLimits::reset();
}
BENCHMARK(slowReaderUpload)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

QCoro::Task<> countReply(
    QCoro::Task<Result<ReplyBytes>> request, std::shared_ptr<std::pair<int, int>> endedAndSucceeded)
{
    const Result<ReplyBytes> reply = co_await std::move(request);
    ++endedAndSucceeded->first;
    endedAndSucceeded->second += reply ? 1 : 0;
}

void readsAtOnce(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool oneAtATime = state.range(1) != 0;
    const std::chrono::milliseconds serveTime = oneAtATime ? 50ms : 200ms;
    auto peak = std::make_shared<std::atomic<int>>(0);
    ThreadedFakeLogger logger([oneAtATime, serveTime](FakeLogger &fake) {
        fake.setOneConnectionAtATime(oneAtATime);
        FakeFault slow = FakeFault::status(200, nlohmann::ordered_json::object());
        slow.delay = serveTime;
        fake.setFault(readPath, slow);
    });
    if (!logger.startAndWait()) {
        state.SkipWithError("the fake logger did not start");
        return;
    }
    for (auto _ : state) {
        auto tally = std::make_shared<std::pair<int, int>>(0, 0);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            countReply(
                requestStatus(logger.baseUrl(),
                    LoggerRequest(QByteArrayLiteral("GET"), readPath, HeaderKind::Read, QStringLiteral("t"), 200)),
                tally);
        }
        // Every request ends within its limit of 30 s once it has gone out.
        while (tally->first < count && clock.elapsed() < 10 * 60 * 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        state.counters["ended_s"] = double(clock.elapsed()) / 1000.0;
        state.counters["succeeded"] = tally->second;
    }
    logger.runOnLogger([peak](FakeLogger &fake) { *peak = fake.peakOpenConnections(); });
    state.counters["peak_connections"] = peak->load();
}
BENCHMARK(readsAtOnce)->Args({ 20, 0 })->Args({ 50, 1 })->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
