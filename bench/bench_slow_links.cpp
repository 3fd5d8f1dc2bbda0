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
// documentsBehindTrickles: twelve such trickling replies and two loggers that send 15.5 MB at once;
// once these have spent the budget, 50 ms apart, sixty healthy loggers each answering the system log's list with 0.9 MB, read
// into its model (room is set aside in the budget for reading its JSON). Figures: when the last of
// the 74 requests ended ("last_ended_s"; goal: each within twice its limit from when it went out,
// all by 65 s), how many had ended after 120 s ("ended_by_120s"; goal: 74), how many lists were read
// ("lists_read"; goal: 60), and how far the process's peak memory rose once the loggers were ready
// ("peak_rise_mb"; goal: within the budget, each reply's own room and one reply's cap, under 400 MB).
// largeRepliesBesideOwnRoomTrickles: a hundred loggers each send 0.99 MB of a read's reply at once,
// within the room every reply has of its own, and then a byte every 2 s; then four healthy loggers
// each send 15.5 MB at once. Figures: when the last healthy reply was read ("healthy_last_s"; goal:
// within 15 s, as the replies in their own room hold no turn to go past the budget) and how many
// were ("healthy_read"; goal: 4).

#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/logger_request.h"
#include "api/device_manager/system_log_requests.h"
#include "api/http/host_connection_limiter.h"
#include "api/http/reply_budget.h"
#include "event_wait.h"
#include "process_figures.h"
#include "routes/fake_system_log_state.h"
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
        runEventsUntil([&tally, count] { return tally->first == count; }, 10min);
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
    runEventsUntil(done, 10min);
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

using Tally = std::shared_ptr<std::pair<int, int>>;

// Reads from each of `loggers` at once, counting into `tally` how many ended and how many succeeded.
void readFromEach(const std::vector<std::unique_ptr<ThreadedFakeLogger>> &loggers, const Tally &tally)
{
    for (const auto &logger : loggers) {
        countReply(requestStatus(logger->baseUrl(), readRequest()), tally);
    }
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
        readFromEach(trickling, large);
        auto times = std::make_shared<std::vector<qint64>>();
        for (const auto &logger : healthy) {
            runEventsFor(600ms);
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
        readFromEach(loggers, tally);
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

// A page of the system log of about `bytes`: entries whose action data is a long JSON text.
QByteArray systemLogList(qint64 bytes)
{
    constexpr int entries = systemLogPageSize;
    QString actionData = QStringLiteral("{");
    while (actionData.size() < bytes / entries - 200) {
        actionData += QStringLiteral("\"channel_%1\":%1,").arg(actionData.size());
    }
    actionData += QStringLiteral("\"end\":0}");
    nlohmann::ordered_json logs = nlohmann::ordered_json::array();
    for (int index = 0; index < entries; ++index) {
        FakeSystemLogState::Entry entry;
        entry.id = index + 1;
        entry.createdAt = 1'700'000'000'000 + index;
        entry.createdBy = QStringLiteral("admin");
        entry.ipAddress = QStringLiteral("10.0.0.2");
        entry.actionType = 1;
        entry.actionDataAsJson = actionData;
        logs.push_back(FakeSystemLogState::toJson(entry));
    }
    return QByteArray::fromStdString(nlohmann::ordered_json { { "logs", std::move(logs) } }.dump());
}

QCoro::Task<> timeModel(QCoro::Task<Result<QList<SystemLogs>>> request, std::shared_ptr<std::vector<qint64>> times)
{
    QElapsedTimer clock;
    clock.start();
    const Result<QList<SystemLogs>> list = co_await std::move(request);
    times->push_back(list ? clock.elapsed() : -1);
}

void documentsBehindTrickles(benchmark::State &state)
{
    constexpr int lists = 60;
    const QString logsPath = QStringLiteral("/api/v1/system-logs");
    const QByteArray list = systemLogList(900 * 1024);
    const auto trickling = startLoggers(12, tricklingReply());
    const auto fast = startLoggers(2, FakeResponse::raw(200, "application/json", QByteArray(31 * 512 * 1024, 'x')));
    std::vector<std::unique_ptr<ThreadedFakeLogger>> healthy;
    for (int index = 0; index < lists; ++index) {
        healthy.push_back(std::make_unique<ThreadedFakeLogger>([&list, &logsPath](FakeLogger &fake) {
            fake.setFault(logsPath, FakeFault::reply(FakeResponse::raw(200, "application/json", list)));
        }));
        if (!healthy.back()->startAndWait()) {
            state.SkipWithError("a fake logger did not start");
            return;
        }
    }
    if (trickling.empty() || fast.empty()) {
        state.SkipWithError("a fake logger did not start");
        return;
    }
    for (auto _ : state) {
        const double before = residentMegabytes();
        resetPeak();
        QElapsedTimer clock;
        clock.start();
        auto large = std::make_shared<std::pair<int, int>>(0, 0);
        readFromEach(trickling, large);
        readFromEach(fast, large);
        // They have sent what they send at once, as far as the budget lets them.
        runEventsUntil([] { return ReplyBudget::inUse() >= ReplyBudget::limit() - ReplyBudget::ownRoomBytes; }, 60s);
        auto times = std::make_shared<std::vector<qint64>>();
        for (const auto &logger : healthy) {
            runEventsFor(50ms);
            timeModel(fetchSystemLogList(logger->baseUrl(), QStringLiteral("t"), 0), times);
        }
        const int count = int(trickling.size() + fast.size()) + lists;
        const auto ended = [&] { return large->first + int(times->size()); };
        runEventsUntil([&] { return ended() == count || clock.elapsed() >= 120'000; }, 10min);
        state.counters["ended_by_120s"] = ended();
        runUntil([&] { return ended() == count; });
        state.counters["last_ended_s"] = double(clock.elapsed()) / 1000.0;
        state.counters["lists_read"] = double(std::count_if(times->begin(), times->end(), [](qint64 time) { return time >= 0; }));
        state.counters["peak_rise_mb"] = peakMegabytes() - before;
    }
}
BENCHMARK(documentsBehindTrickles)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void largeRepliesBesideOwnRoomTrickles(benchmark::State &state)
{
    constexpr qint64 ownRoomReply = ReplyBudget::ownRoomBytes * 99 / 100;
    const auto trickling = startLoggers(100, FakeResponse::trickledAfter("application/json", ownRoomReply, 2s));
    const auto healthy = startLoggers(4, FakeResponse::raw(200, "application/json", QByteArray(31 * 512 * 1024, 'x')));
    if (trickling.empty() || healthy.empty()) {
        state.SkipWithError("a fake logger did not start");
        return;
    }
    for (auto _ : state) {
        auto large = std::make_shared<std::pair<int, int>>(0, 0);
        readFromEach(trickling, large);
        // The trickling replies have each had their first bytes.
        runEventsUntil([&trickling] { return ReplyBudget::inUse() >= qint64(trickling.size()) * ownRoomReply; }, 60s);
        auto times = std::make_shared<std::vector<qint64>>();
        for (const auto &logger : healthy) {
            timeReply(requestStatus(logger->baseUrl(), readRequest()), times);
        }
        runUntil([&times, &healthy] { return times->size() == healthy.size(); });
        state.counters["healthy_last_s"] = double(*std::max_element(times->begin(), times->end())) / 1000.0;
        state.counters["healthy_read"] = double(std::count_if(times->begin(), times->end(), [](qint64 time) { return time >= 0; }));
        runUntil([&large, &trickling] { return large->first == int(trickling.size()); });
    }
}
BENCHMARK(largeRepliesBesideOwnRoomTrickles)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
