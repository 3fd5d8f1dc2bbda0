// A Modbus sensor with the most parameters a form takes (255): opening its row in the connected
// sensors step, which builds the form with its parameter table, and applying it, which writes the
// settings into the setup and rebuilds the step. The step stands in a scroll area as the wizard
// shows it, and each run ends with the window painted: until then the user sees nothing. Both should
// stay under 100 ms, and closing the row again should cost no more than opening it. A long table
// makes its first rows at once and the rest a few a frame after it shows: the opening also tells how
// long those took and the longest the window stood still meanwhile. Building as many plain labels as
// the table has cells, and laying them out, is the yardstick of this machine.

#include "apimodels/modbus_parameter.h"
#include "components/device_setup_steps/step2_choose_connected_sensors.h"
#include "components/korvalis_resposive_table.h"
#include "components/plain_label.h"
#include "components/sensor_settings/multiple_modbus_sensor_form.h"
#include "components/vertical_scroll_area.h"
#include "providers/app_context.h"
#include "providers/device_setup_notifier.h"
#include "tick_watch.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QScrollArea>

#include <benchmark/benchmark.h>

namespace {

constexpr int parameterCount = 255;
constexpr int tableColumns = 11;

// What the event loop does before the next input: the posted events, also those that handling them
// posted (a widget made while laying out asks to be polished), and the deferred deletions.
void settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DeviceSensor modbusSensor(int type)
{
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    settings["channel_count"] = parameterCount;
    settings["sensor_interface"] = 1;
    settings["slave_ip"] = "10.0.0.5";
    settings["parameters"] = nlohmann::ordered_json::array();
    for (int index = 0; index < parameterCount; ++index) {
        ModbusParameter parameter;
        parameter.slaveId = index;
        parameter.registerAddress = index * 2;
        settings["parameters"].push_back(parameter.toSettingsJson());
    }
    DeviceSensor sensor;
    sensor.sensorId = 1;
    sensor.sensorType = type;
    sensor.sensorSettingsAsJsonstr = QString::fromStdString(settings.dump());
    return sensor;
}

// The connected sensors step in a scroll area of a window of the given width, holding one Modbus
// sensor.
struct SensorsStep
{
    QWidget window;
    Step2_ChooseConnectedSensors *step = nullptr;

    SensorsStep(int type, int width)
    {
        AppContext::instance()->deviceSetupNotifier().setSensors({ modbusSensor(type) });
        window.resize(width, 900);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        step = new Step2_ChooseConnectedSensors;
        layout->addWidget(verticalScrollArea(QStringLiteral("stepScroll"), step));
        window.show();
        settle();
        paint();
    }

    // The window drawn as the screen shows it.
    void paint() { benchmark::DoNotOptimize(window.grab()); }

    KorvalisResposiveTable *table() const
    {
        return step->findChild<KorvalisResposiveTable *>(QStringLiteral("connectedSensorsTable"));
    }

    MultipleModbusSensorForm *open()
    {
        table()->toggleRow(0);
        settle();
        paint();
        return step->findChild<MultipleModbusSensorForm *>();
    }

    void close()
    {
        table()->toggleRow(0);
        settle();
        paint();
    }
};

// The yardstick: one plain label per cell of the parameter table, in a grid, shown and laid out.
void plainLabels(benchmark::State &state)
{
    for (auto _ : state) {
        auto *window = new QWidget;
        window->resize(1280, 900);
        auto *grid = new QGridLayout(window);
        for (int row = 0; row < parameterCount; ++row) {
            for (int column = 0; column < tableColumns; ++column) {
                grid->addWidget(plainLabel(QString::number(row * tableColumns + column)), row, column);
            }
        }
        window->show();
        settle();
        benchmark::DoNotOptimize(window->sizeHint());

        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(plainLabels)->Unit(benchmark::kMillisecond);

// Opening the sensor's row: the frame, the form and its table of 255 rows (a grid on a wide
// window, cards on a narrow one).
void openForm(benchmark::State &state)
{
    SensorsStep sensors(int(state.range(0)), int(state.range(1)));
    double restMilliseconds = 0;
    double restLongestStall = 0;
    for (auto _ : state) {
        MultipleModbusSensorForm *form = sensors.open();
        if (!form || form->parameters().size() != parameterCount) {
            state.SkipWithError("the form did not open with every parameter");
            break;
        }

        state.PauseTiming();
        const auto *table = form->findChild<KorvalisResposiveTable *>(QStringLiteral("modbusParameterTable"));
        TickWatch ticks;
        QElapsedTimer clock;
        ticks.start();
        clock.start();
        while (table->isMakingRows()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        sensors.paint();
        ticks.stop();
        restMilliseconds += double(clock.nsecsElapsed()) / 1e6;
        restLongestStall = std::max(restLongestStall, ticks.longest());
        sensors.close();
        state.ResumeTiming();
    }
    state.counters["rest_made_ms"] = benchmark::Counter(restMilliseconds, benchmark::Counter::kAvgIterations);
    state.counters["rest_longest_stall_ms"] = restLongestStall;
}
BENCHMARK(openForm)
    ->ArgNames({ "type", "width" })
    ->Args({ 7, 1280 })
    ->Args({ 9, 1280 })
    ->Args({ 7, 600 })
    ->Unit(benchmark::kMillisecond);

// Closing the sensor's row again: the form and its table leave the step.
void closeForm(benchmark::State &state)
{
    SensorsStep sensors(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        if (!sensors.open()) {
            state.SkipWithError("the form did not open");
            break;
        }
        state.ResumeTiming();

        sensors.close();
    }
}
BENCHMARK(closeForm)->ArgNames({ "type", "width" })->Args({ 7, 1280 })->Args({ 7, 600 })->Unit(benchmark::kMillisecond);

// Applying the open form: its settings text of 255 records, written into the setup, and the step
// rebuilt with the form's old table gone.
void applyForm(benchmark::State &state)
{
    SensorsStep sensors(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        MultipleModbusSensorForm *form = sensors.open();
        state.ResumeTiming();

        form->apply();
        settle();
        sensors.paint();

        state.PauseTiming();
        if (sensors.step->findChild<MultipleModbusSensorForm *>()) {
            state.SkipWithError("applying did not close the row");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(applyForm)
    ->ArgNames({ "type", "width" })
    ->Args({ 7, 1280 })
    ->Args({ 9, 1280 })
    ->Args({ 7, 600 })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The step, the form and the table find the holders and the theme through the application's context.
    AppContext context;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
