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
// silentLogger/20/2000: twenty reads at once, with a limit of 2 s, to a logger that accepts their
// connections and never answers. Figure: when the last ended ("last_ended_s"; goal: within twice
// the limit, 4 s, however many wait for a turn before it).
// smallReadsBesideTrickles: twelve loggers each send 15.5 MB of a read's reply at once and then a
// byte every 2 s (within any silence bound), with the standard limit of 30 s; then, 600 ms apart,
// ten reads of 11 bytes from ten healthy loggers. Figures: the longest and the median time of a
// small read ("small_read_max_ms", "small_read_median_ms"; goal: each answers at its own pace,
// as it does with nothing beside it).
// manyTrickles/24: twenty-four such trickling replies at once. Figures: when the last ended
// ("last_ended_s"; goal: within twice the limit, 60 s, and no later than 70 s) and how many had
// ended after 70 s ("ended_by_70s"; goal: 24).

#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/logger_request.h"
#include "api/http/host_connection_limiter.h"
#include "threaded_fake_logger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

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

LoggerRequest readRequest()
{
    return LoggerRequest(QByteArrayLiteral("GET"), readPath, HeaderKind::Read, QStringLiteral("t"), 200);
}

// Runs the event loop until `done` holds, at most ten minutes.
template <typename Done> void runUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10 * 60 * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void silentLogger(benchmark::State &state)
{
    const int count = int(state.range(0));
    const std::chrono::milliseconds limit(state.range(1));
    ThreadedFakeLogger logger([](FakeLogger &fake) { fake.setFault(readPath, FakeFault::noAnswer()); });
    if (!logger.startAndWait()) {
        state.SkipWithError("the fake logger did not start");
        return;
    }
    RequestTimeLimits::set(limit, RequestTimeLimits::defaultProbe);
    for (auto _ : state) {
        auto tally = std::make_shared<std::pair<int, int>>(0, 0);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            countReply(requestStatus(logger.baseUrl(), readRequest()), tally);
        }
        runUntil([&tally, count] { return tally->first == count; });
        state.counters["last_ended_s"] = double(clock.elapsed()) / 1000.0;
        state.counters["succeeded"] = tally->second;
    }
    RequestTimeLimits::reset();
}
BENCHMARK(silentLogger)->Args({ 20, 2000 })->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A large reply that trickles: 15.5 MB at once (within a read's cap of 16 MB), then a byte every 2 s.
FakeResponse tricklingReply()
{
    return FakeResponse::trickledAfter("application/json", 31 * 512 * 1024, 2s);
}

std::vector<std::unique_ptr<ThreadedFakeLogger>> startLoggers(int count, const FakeResponse &answer)
{
    std::vector<std::unique_ptr<ThreadedFakeLogger>> loggers;
    for (int index = 0; index < count; ++index) {
        loggers.push_back(std::make_unique<ThreadedFakeLogger>(
            [answer](FakeLogger &fake) { fake.setFault(readPath, FakeFault::reply(answer)); }));
        if (!loggers.back()->startAndWait()) {
            return {};
        }
    }
    return loggers;
}

QCoro::Task<> timeReply(QCoro::Task<Result<ReplyBytes>> request, std::shared_ptr<std::vector<qint64>> times)
{
    QElapsedTimer clock;
    clock.start();
    const Result<ReplyBytes> reply = co_await std::move(request);
    times->push_back(reply ? clock.elapsed() : -1);
}

void smallReadsBesideTrickles(benchmark::State &state)
{
    constexpr int small = 10;
    const auto trickling = startLoggers(12, tricklingReply());
    const auto healthy = startLoggers(small, FakeResponse::json(200, nlohmann::ordered_json { { "ok", true } }));
    if (trickling.empty() || healthy.empty()) {
        state.SkipWithError("a fake logger did not start");
        return;
    }
    for (auto _ : state) {
        auto large = std::make_shared<std::pair<int, int>>(0, 0);
        for (const auto &logger : trickling) {
            countReply(requestStatus(logger->baseUrl(), readRequest()), large);
        }
        auto times = std::make_shared<std::vector<qint64>>();
        for (const auto &logger : healthy) {
            QElapsedTimer pause;
            pause.start();
            runUntil([&pause] { return pause.elapsed() >= 600; });
            timeReply(requestStatus(logger->baseUrl(), readRequest()), times);
        }
        runUntil([&times] { return times->size() == small; });
        std::vector<qint64> sorted = *times;
        std::sort(sorted.begin(), sorted.end());
        state.counters["small_read_max_ms"] = double(sorted.back());
        state.counters["small_read_median_ms"] = double(sorted.at(sorted.size() / 2));
        state.counters["small_failed"] = double(std::count(sorted.begin(), sorted.end(), -1));
        runUntil([&large, &trickling] { return large->first == int(trickling.size()); });
    }
}
BENCHMARK(smallReadsBesideTrickles)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void manyTrickles(benchmark::State &state)
{
    const int count = int(state.range(0));
    const auto loggers = startLoggers(count, tricklingReply());
    if (loggers.empty()) {
        state.SkipWithError("a fake logger did not start");
        return;
    }
    for (auto _ : state) {
        auto tally = std::make_shared<std::pair<int, int>>(0, 0);
        QElapsedTimer clock;
        clock.start();
        for (const auto &logger : loggers) {
            countReply(requestStatus(logger->baseUrl(), readRequest()), tally);
        }
        int endedBy70 = -1;
        runUntil([&] {
            if (endedBy70 < 0 && clock.elapsed() >= 70'000) {
                endedBy70 = tally->first;
            }
            return tally->first == count;
        });
        state.counters["last_ended_s"] = double(clock.elapsed()) / 1000.0;
        state.counters["ended_by_70s"] = endedBy70 < 0 ? count : endedBy70;
    }
}
BENCHMARK(manyTrickles)->Arg(24)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
