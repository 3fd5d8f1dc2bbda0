#include "support/app_fixture.h"
#include "support/dashboard_fixture.h"
#include "support/live_objects.h"
#include "support/setup_wizard_fixture.h"
#include "support/station_records.h"

#include "components/navigator.h"
#include "components/sensor_settings/common_sensor_settings.h"
#include "database/record_file_worker.h"
#include "providers/color_notifire.h"
#include "providers/device_manager_notifier.h"
#include "screens/edit_create_setup_screen.h"
#include "screens/korvalis_line_graphic.h"
#include "screens/system_settings_screen.h"

#include <QPixmapCache>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include <malloc.h>

// Every block this program takes with `new` (the toolkit's too, as its libraries resolve the
// operator to the program's), counted while it lives: a layout item or a chart's private parts are
// no QObjects, and the object hooks do not see them.
namespace {
std::atomic<qint64> liveBlocks { 0 };
}

void *operator new(std::size_t size)
{
    void *block = std::malloc(size == 0 ? 1 : size);
    if (!block) {
        throw std::bad_alloc();
    }
    liveBlocks.fetch_add(1, std::memory_order_relaxed);
    return block;
}

void operator delete(void *block) noexcept
{
    if (block) {
        liveBlocks.fetch_sub(1, std::memory_order_relaxed);
        std::free(block);
    }
}

void operator delete(void *block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

const QString stationUuid = QStringLiteral("3d5e7f90-1a2b-4c3d-8e4f-5a6b7c8d9e0f");
const QString setupId = QStringLiteral("S1");
// Rounds before the counts are taken (the first ones fill the toolkit's caches and start the pools'
// threads) and rounds counted.
constexpr int warmUpRounds = 2;
constexpr int countedRounds = 4;

// Until the pools are done (a closed file is let go of on one) and every deferred deletion is over.
void quieten()
{
    for (int pass = 0; pass < 3; ++pass) {
        RecordFileWorker::pool().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        AppFixture::settle();
    }
}

struct Counts
{
    qsizetype objects = 0;
    qint64 blocks = 0;
    // Bytes of the heap in use, every block of every thread.
    qint64 heap = 0;
};

qint64 heapInUse()
{
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks + heap.hblkhd);
}

} // namespace

// A screen opened and closed again and again leaves nothing behind: neither QObjects (seen through
// the toolkit's object hooks) nor any other block taken with `new`.
class TestScreenLifetimes : public QObject
{
    Q_OBJECT

private:
    // Opens the screen, uses it and closes it; false when it did not open.
    using Round = std::function<bool()>;

    // Something left behind is left behind by every round; the toolkit's own book-keeping may take
    // a block now and then, or hold one for a moment, but not in every round.
    void compareRounds(const Round &round)
    {
        LiveObjects objects;
        for (int index = 0; index < warmUpRounds; ++index) {
            QVERIFY(round());
        }
        quieten();
        QList<Counts> counts { { objects.count(), liveBlocks.load(), heapInUse() } };
        const QStringList warmNames = objects.classNames();
        for (int index = 0; index < countedRounds; ++index) {
            QVERIFY(round());
            quieten();
            counts.append({ objects.count(), liveBlocks.load(), heapInUse() });
        }
        const auto grewEveryRound = [&counts](auto measure) {
            for (qsizetype index = 1; index < counts.size(); ++index) {
                if (measure(counts.at(index)) <= measure(counts.at(index - 1))) {
                    return false;
                }
            }
            return true;
        };
        QStringList added = objects.classNames();
        for (const QString &name : warmNames) {
            added.removeOne(name);
        }
        QStringList rounds;
        for (const Counts &count : std::as_const(counts)) {
            rounds.append(QStringLiteral("%1/%2/%3").arg(count.objects).arg(count.blocks).arg(count.heap));
        }
        const QByteArray summary = QStringLiteral("objects/blocks/heap bytes after each round: %1; objects added: %2")
                                       .arg(rounds.join(QStringLiteral(" ")), added.join(QStringLiteral(", ")))
                                       .toUtf8();
        QVERIFY2(!grewEveryRound([](const Counts &count) { return qint64(count.objects); }), summary.constData());
        QVERIFY2(!grewEveryRound([](const Counts &count) { return count.blocks; }), summary.constData());
    }

private Q_SLOTS:
    // The chart screen on a station with records: it reads the channels and draws the first one.
    void chartScreen()
    {
        AppFixture app(QStringLiteral("en"));
        app.context().deviceManagerNotifier().setStationSettings(
            { QStringLiteral("KB-01"), QStringLiteral("0-0-0"), QStringLiteral("Köprübaşı"), stationUuid });
        const QDateTime time(QDate(2024, 5, 10), QTime(12, 0), Qt::UTC);
        QList<DBRecord> records;
        for (int day = 0; day < 5; ++day) {
            records.append({ setupId, 1, 4, time.addDays(day), std::nullopt, 2.5 + day, 0 });
        }
        storeStationRecords(stationUuid, { setupId, QStringLiteral("Setup"), time.addDays(-30), 1 },
            { { setupId, 1, QStringLiteral("Level"), 1, 17, 1, 1, 16, 1, 1, 15 } }, records);
        app.navigator()->replaceAll(new QWidget);
        AppFixture::settle();

        compareRounds([&app] {
            QPointer<KorvalisLineGraphic> screen = new KorvalisLineGraphic;
            app.navigator()->push(screen);
            const bool drawn = QTest::qWaitFor(
                [&screen] { return screen && !screen->isReading() && screen->channels().size() == 1; }, 10'000);
            AppFixture::settle();
            app.navigator()->pop();
            return drawn;
        });
    }

    // The setup wizard, its key/value tables read from the logger, its theme changed while it is open.
    void setupWizard()
    {
        // A change of theme gives the application a new palette, and the toolkit's pixmap cache keeps
        // the key of every icon drawn under the old one, even once the icon itself is gone: with two
        // changes a round, only an empty cache shows what the wizard leaves.
        const int cacheLimit = QPixmapCache::cacheLimit();
        const auto restoreCache = qScopeGuard([cacheLimit] { QPixmapCache::setCacheLimit(cacheLimit); });
        QPixmapCache::setCacheLimit(0);
        SetupWizardFixture wizard;
        wizard.dashboard().logIn(1);
        AppFixture &app = wizard.app();
        app.navigator()->replaceAll(new QWidget);
        AppFixture::settle();

        compareRounds([&app] {
            QPointer<EditCreateSetupScreen> screen = new EditCreateSetupScreen(QStringLiteral("Create"));
            app.navigator()->push(screen);
            const bool opened = QTest::qWaitFor([&screen] { return screen && !screen->isBusy(); }, 10'000);
            AppFixture::settle();
            for (const bool dark : { true, false }) {
                app.theme().isavalable(dark);
                AppFixture::settle();
            }
            app.navigator()->pop();
            return opened;
        });
    }

    // The dashboard and the system settings, each read from the logger: their icons, drop-downs and
    // styled fields are drawn again each time, and what the toolkit keeps of that drawing must be
    // found again instead of growing.
    void loggerScreens_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::newRow("dashboard") << false;
        QTest::newRow("system settings") << true;
    }

    void loggerScreens()
    {
        QFETCH(bool, settings);
        DashboardFixture fixture;
        fixture.logIn(1);
        AppFixture &app = fixture.app();
        app.navigator()->replaceAll(new QWidget);
        AppFixture::settle();

        compareRounds([&fixture, &app, settings] {
            bool opened = false;
            if (settings) {
                QPointer<SystemSettingsScreen> screen = new SystemSettingsScreen;
                app.navigator()->push(screen);
                AppFixture::settle();
                opened = QTest::qWaitFor(
                    [&screen, &app] { return screen && app.navigator()->openDialogs().isEmpty(); }, 10'000);
                AppFixture::settle();
                app.navigator()->pop();
            } else {
                opened = fixture.openDashboard() != nullptr;
                app.navigator()->pop();
            }
            // The fake logger's own log of requests is no part of the application.
            fixture.logger().clearRequests();
            return opened;
        });
    }

    // A row of the wizard's sensors table opened into its form and closed again, on a narrow window,
    // where the row is a card that is made anew each time.
    void tableRow()
    {
        SetupWizardFixture wizard;
        wizard.app().navigator()->resize(400, 800);
        wizard.app().navigator()->replaceAll(new QWidget);
        AppFixture::settle();

        compareRounds([&wizard] {
            const bool opened = wizard.openSensor(makeSensor(1, 2)) != nullptr;
            wizard.openRow(0);
            wizard.app().navigator()->pop();
            return opened;
        });
    }
};

QTEST_MAIN(TestScreenLifetimes)
#include "tst_screen_lifetimes.moc"
