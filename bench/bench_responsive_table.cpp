/*
 * Times, in milliseconds, how long a responsive table of eight columns takes to be built and laid
 * out, and to open and close one row, each at a wide and a narrow window width. Each benchmark
 * puts the table in a window's vertical layout, shows the window and flushes posted events, so the
 * layout work falls inside the timed span.
 */
#include "components/korvalis_resposive_table.h"
#include "providers/app_context.h"

#include <QApplication>
#include <QBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// Each cell holds row * 0.25 + column (row 4, column 3 gives 4.0), under the key key0 to key7 that
// ties it to its column.
KorvalisResposiveTable::Options channelTable(int rowCount)
{
    KorvalisResposiveTable::Options options;
    for (int column = 0; column < 8; ++column) {
        options.columns.append(
            { .title = QStringLiteral("Column %1").arg(column), .rowKey = QStringLiteral("key%1").arg(column) });
    }
    for (int row = 0; row < rowCount; ++row) {
        QVariantMap values;
        for (int column = 0; column < 8; ++column) {
            values.insert(QStringLiteral("key%1").arg(column), row * 0.25 + column);
        }
        options.rows.append(values);
    }
    options.expandable = true;
    // One flag per row, all false, so every row starts closed.
    options.expandedFlags = std::make_shared<QList<bool>>(rowCount, false);
    return options;
}

// Building and laying out a table of a few hundred rows in a window of the given width.
void buildTable(benchmark::State &state)
{
    const int rowCount = static_cast<int>(state.range(0));
    const int windowWidth = static_cast<int>(state.range(1));
    for (auto _ : state) {
        auto *window = new QWidget;
        window->resize(windowWidth, 800);
        auto *layout = new QVBoxLayout(window);
        auto *table = new KorvalisResposiveTable(channelTable(rowCount));
        layout->addWidget(table);
        window->show();
        // Run what the event loop would: the posted layout requests.
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(table->height());

        // The window owns the layout and the table, so deleting it frees all three; sending
        // DeferredDelete runs that deletion at once, outside the timing, so windows do not pile up
        // across iterations.
        state.PauseTiming();
        window->deleteLater();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
// Each pair is row count, then window width.
BENCHMARK(buildTable)->Args({ 300, 1280 })->Args({ 300, 600 })->Unit(benchmark::kMillisecond);

// Opening and closing one row of such a table, with the layout that follows.
void toggleRow(benchmark::State &state)
{
    const int windowWidth = static_cast<int>(state.range(0));
    QWidget window;
    window.resize(windowWidth, 800);
    auto *layout = new QVBoxLayout(&window);
    KorvalisResposiveTable::Options options = channelTable(300);
    options.expandedRowBuilder = [](int, const QVariantMap &) { return new QWidget; };
    auto *table = new KorvalisResposiveTable(std::move(options));
    layout->addWidget(table);
    window.show();
    QCoreApplication::sendPostedEvents();
    for (auto _ : state) {
        // Row 150 is the middle of the 300 rows; consecutive iterations alternate opening and
        // closing it.
        table->toggleRow(150);
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(toggleRow)->Arg(1280)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is built, because the platform is chosen then; with it,
    // windows show without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The table takes its colours from the application object.
    AppContext context;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
