// The dashboard given a device status whose lists a broken or hostile logger made long: the time
// from the new status (or alarms) to the laid-out, painted screen.
//
// Yardstick, the same screen before the lists were bounded and the row heights cached: 100
// network interfaces or storages took 0.5 s, 1,000 took 89 s, 2,000 took 353 s.

#include "common/app_paths.h"
#include "components/navigator.h"
#include "offscreen_benchmark_main.h"
#include "providers/app_context.h"
#include "providers/device_manager_notifier.h"
#include "screens/device_info_screen.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

DeviceStatus statusWith(int interfaces, int storages)
{
    DeviceStatus status;
    for (int index = 0; index < interfaces; ++index) {
        status.networkInterfaces.append(
            { QStringLiteral("eth%1").arg(index), QStringLiteral("10.0.%1.%2").arg(index / 250).arg(index % 250) });
    }
    for (int index = 0; index < storages; ++index) {
        status.storages.append({ QStringLiteral("disk%1").arg(index), 8000.0, 2000.0 });
    }
    return status;
}

// Alarms numbered from 1, the second field alternating 1, 2, 1, …, all sharing one trigger time
// and value.
QList<ActiveAlarms> alarmsOf(int count)
{
    QList<ActiveAlarms> alarms;
    const QDateTime triggered = QDateTime::fromSecsSinceEpoch(1709293500);
    for (int index = 0; index < count; ++index) {
        alarms.append({ index + 1, 1 + index % 2, triggered, 3.42 });
    }
    return alarms;
}

// Arguments: how many interfaces, storages and active alarms.
void dashboardWithLongLists(benchmark::State &state)
{
    QTemporaryDir folder;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
    AppPaths::setDocumentsRoot(folder.filePath(QStringLiteral("Documents")));
    AppContext context(QStringList { QStringLiteral("en") });
    context.navigator()->resize(1280, 800);
    context.navigator()->show();
    context.navigator()->replaceAll(new QWidget);
    // The screen is pushed and shown before timing, so its first build is not counted.
    auto *screen = new Device_Info_Screen;
    context.navigator()->push(screen);
    QCoreApplication::processEvents();
    DeviceManagerNotifier &holder = context.deviceManagerNotifier();
    // Lists are built once, outside the loop, so only the screen's handling of them is timed.
    const DeviceStatus status = statusWith(int(state.range(0)), int(state.range(1)));
    const QList<ActiveAlarms> alarms = alarmsOf(int(state.range(2)));
    for (auto _ : state) {
        holder.setActiveAlarms(alarms);
        holder.setDeviceStatus(status);
        // Posted events are delivered, then processed, and grab() paints the whole window, so each
        // timed pass ends with the screen laid out and painted.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(context.navigator()->grab());
        // Untimed reset to no alarms and no status, so every timed pass starts from an empty
        // screen and takes the full lists again.
        state.PauseTiming();
        holder.setActiveAlarms({});
        holder.setDeviceStatus(std::nullopt);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    context.navigator()->replaceAll(new QWidget);
    // Deferred deletions run now, so the screen is destroyed while the context and documents root
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppPaths::setDocumentsRoot(QString());
}
// Each row is interfaces, storages, alarms; three wall-clock iterations per row.
BENCHMARK(dashboardWithLongLists)
    ->ArgNames({ "interfaces", "storages", "alarms" })
    ->Args({ 2, 2, 1 })
    ->Args({ 100, 0, 0 })
    ->Args({ 0, 100, 0 })
    ->Args({ 1000, 0, 0 })
    ->Args({ 2000, 0, 0 })
    ->Args({ 0, 2000, 0 })
    ->Args({ 0, 0, 100 })
    ->Args({ 0, 0, 1000 })
    ->Args({ 0, 0, 20000 })
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv);
}
