// Long lists from a logger that sends far more than it should: the parsing of a list of stored
// images alone, the interface thread's share of reading one through its request, and the device
// users screen showing tens of thousands of accounts. The logger serves from a thread of its own.

#include "api/device_manager/camera_requests.h"
#include "apimodels/json_read.h"
#include "bench_logger.h"
#include "common/app_paths.h"
#include "components/navigator.h"
#include "offscreen_benchmark_main.h"
#include "process_figures.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/device_users_settings_screen.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// {"stored_images":[...]} with `count` entries, about 75 bytes each.
QByteArray storedImageList(int count)
{
    QByteArray body = R"({"stored_images":[)";
    for (int index = 0; index < count; ++index) {
        body += (index > 0 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(index) + R"(,"created_at":)"
            + QByteArray::number(1'700'000'000'000 + index) + R"(,"file_type":1,"file_name":"photo_)"
            + QByteArray::number(index) + R"(.jpg"})";
    }
    return body + "]}";
}

// {"users":[...]} with `count` standard users.
QByteArray userList(int count)
{
    QByteArray body = R"({"users":[)";
    for (int index = 0; index < count; ++index) {
        const QByteArray name = "user" + QByteArray::number(index);
        body += (index > 0 ? "," : "") + QByteArray(R"({"can_login":true,"created_at":1700000000,"email":")") + name
            + R"(@example.org","id":)" + QByteArray::number(index + 10) + R"(,"user_type":3,"username":")" + name
            + R"(","password":null})";
    }
    return body + "]}";
}

// A logger answering one path with a fixed document.
void answerWith(BenchLogger &logger, const QString &path, QByteArray body)
{
    logger.setPreparation([path, body = std::move(body)](FakeLogger &fake) {
        fake.setFault(path, FakeFault::reply(FakeResponse::raw(200, "application/json; charset=utf-8", body)));
    });
    logger.startAndWait();
}

// Parsing the text alone.
void parseStoredImageList(benchmark::State &state)
{
    const QByteArray body = storedImageList(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(JsonRead::parse(body));
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.SetLabel(std::to_string(body.size() / 1024) + " kB");
}
BENCHMARK(parseStoredImageList)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond);

// The whole request, the reading into models included: its time and the interface thread's CPU
// time in it.
void storedImageListRequest(benchmark::State &state)
{
    BenchLogger logger;
    answerWith(logger, QStringLiteral("/api/v1/stored-images"), storedImageList(int(state.range(0))));
    double interfaceSeconds = 0;
    for (auto _ : state) {
        const double before = threadCpuSeconds();
        const Result<QList<StoredImage>> list = QCoro::waitFor(fetchStoredImageList(logger.baseUrl(), logger.token()));
        interfaceSeconds += threadCpuSeconds() - before;
        if (!list || list->size() != state.range(0)) {
            state.SkipWithError("the list was not read whole");
        }
    }
    state.counters["ui_thread_ms"] = interfaceSeconds * 1000 / double(state.iterations());
}
BENCHMARK(storedImageListRequest)->Arg(10'000)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The device users screen from its opening until its list is shown, and the memory it took.
void usersScreen(benchmark::State &state)
{
    BenchLogger logger;
    answerWith(logger, QStringLiteral("/api/v1/system-users"), userList(int(state.range(0))));
    QTemporaryDir folder;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
    AppPaths::setDocumentsRoot(folder.filePath(QStringLiteral("Documents")));
    AppContext context(QStringList { QStringLiteral("en") });
    context.deviceManagerNotifier().makeAuthentication(logger.address(), logger.token(), QStringLiteral("admin"), 1);
    context.navigator()->resize(1280, 800);
    context.navigator()->show();
    context.navigator()->replaceAll(new QWidget);
    long memoryGrowth = 0;
    for (auto _ : state) {
        const long memoryBefore = peakResidentKilobytes();
        auto *screen = new DeviceUsersSettingsScreen;
        context.navigator()->push(screen);
        while (screen->isLoading() || screen->users().isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        // Laid out and painted, as the window would show it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(context.navigator()->grab());
        memoryGrowth = peakResidentKilobytes() - memoryBefore;
        state.PauseTiming();
        context.navigator()->pop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["peak_memory_growth_MB"] = double(memoryGrowth) / 1024;
    AppPaths::setDocumentsRoot(QString());
}
BENCHMARK(usersScreen)->Arg(30'000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
