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
// lines that never end, or with a chunk-size line that never ends (goal: it ends within its silence
// limit of 30 s, under 150 MB). It is stopped after 60 s if it does not end by itself ("ended" 0).

#include "api/device_manager/authentication_requests.h"
#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/request_canceller.h"
#include "api/device_manager/status_requests.h"
#include "process_figures.h"
#include "threaded_fake_logger.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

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

// A key/value table upload whose answer never ends: its header lines, or the size line of its first
// chunk.
void uploadEndlessAnswer(benchmark::State &state, FakeResponse (*answer)(int))
{
    const Loggers loggers
        = startLoggers(1, QStringLiteral("/api/v1/upload-key-value-table-file"), [answer] { return answer(200); });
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
    uploadEndlessAnswer(state, &FakeResponse::endlessHeaderLines);
}
BENCHMARK(uploadEndlessHeaders)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void uploadEndlessChunkSizeLine(benchmark::State &state)
{
    uploadEndlessAnswer(state, &FakeResponse::endlessChunkSizeLine);
}
BENCHMARK(uploadEndlessChunkSizeLine)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
