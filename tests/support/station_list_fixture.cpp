/*
 * Prepares the station list screen for tests: the constructor installs an in-memory secret store,
 * a recording file opener and short request time limits, and the destructor resets the limits and
 * the card-making budget. Fake loggers from addLogger carry station settings that stationOf turns
 * into a database row, and save writes rows and instant values to the screen's database before the
 * screen opens. openScreen waits for loading to end, while openScreenWhileCardsAreMade removes the
 * card-making budget and catches the screen with its stations read but cards still to make. The
 * card lookups look only at visible cards.
 */
#include "station_list_fixture.h"

#include "label_lookup.h"
#include "task_wait.h"

#include "api/device_manager/logger_request.h"
#include "components/station_list/station_card.h"
#include "database/multi_connection_db_manager.h"
#include "platform/memory_secret_store.h"
#include "platform/platform_services.h"
#include "platform/recording_file_opener.h"
#include "routes/fake_status_state.h"
#include "screens/multi_connection/multi_connection_screen.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>

StationListFixture::StationListFixture()
    : m_app(QStringLiteral("en"))
{
    PlatformServices &platform = PlatformServices::instance();
    // Each database manager made below is handed this store.
    platform.setSecretStore(std::make_unique<MemorySecretStore>());
    auto opener = std::make_unique<RecordingFileOpener>();
    // A raw pointer is kept before ownership moves to PlatformServices; it stays usable while the
    // platform holds the opener.
    m_opener = opener.get();
    platform.setFileOpener(std::move(opener));
    // An unreachable station fails within a moment.
    RequestTimeLimits::set(std::chrono::milliseconds(1500), std::chrono::milliseconds(1500));
}

StationListFixture::~StationListFixture()
{
    RequestTimeLimits::reset();
    // The budget is a static setting of the screen class, set to zero by
    // openScreenWhileCardsAreMade, so it is put back here.
    MultiConnectionScreen::setCardMakingBudget(MultiConnectionScreen::defaultCardMakingBudget());
}

FakeLogger &StationListFixture::addLogger(
    const QString &code, const QString &name, const QString &uuid, const QString &qduRbn)
{
    auto logger = std::make_unique<FakeLogger>();
    // QVERIFY returns from its enclosing function, so it sits in a lambda returning void; a failed
    // start records the failure and addLogger still goes on.
    [&] { QVERIFY(logger->start()); }();
    // Rows made by station() log in as operator with password secret, so each logger gets that
    // user.
    logger->addUser(QStringLiteral("operator"), QStringLiteral("secret"), 2);
    logger->state().area<FakeStatusState>().stationSettings = {
        { "code", code.toStdString() },
        { "qdu_rbn", qduRbn.toStdString() },
        { "name", name.toStdString() },
        { "uuid", uuid.toStdString() },
    };
    // The fixture owns its loggers so they last for the test; the returned reference stays valid
    // as the vector grows, because each unique_ptr keeps its logger in place.
    m_loggers.push_back(std::move(logger));
    return *m_loggers.back();
}

MCStation StationListFixture::station(
    const QString &uuid, const QString &code, const QString &name, const QString &ip, const QString &qduRbn)
{
    MCStation row;
    row.isActive = 1;
    row.username = QStringLiteral("operator");
    row.password = QStringLiteral("secret");
    row.ip = ip;
    row.stationCode = code;
    row.stationName = name;
    row.qduRbn = qduRbn;
    // The last connection time and readings are the same for every row, so only uuid, code, name,
    // address and qduRbn tell stations apart.
    row.lastConnectionTime = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
    row.gsmQuality = QStringLiteral("60");
    row.bataryVoltage = QStringLiteral("40");
    row.latitude = 39.5;
    row.longitude = 32.5;
    row.phoneNumber = QStringLiteral("N/A");
    row.uuid = uuid;
    return row;
}

MCStation StationListFixture::stationOf(FakeLogger &logger)
{
    const nlohmann::ordered_json &settings = logger.state().area<FakeStatusState>().stationSettings;
    // Reading settings[key] from a const json needs the key to be there; addLogger sets all four
    // keys read here.
    const auto text = [&settings](const char *key) { return QString::fromStdString(settings[key].get<std::string>()); };
    return station(text("uuid"), text("code"), text("name"), logger.address(), text("qdu_rbn"));
}

void StationListFixture::save(const MCStation &station, const QList<MCInstantValue> &values)
{
    MultiConnectionDBManager manager(PlatformServices::instance().secretStore());
    QVERIFY(QDir().mkpath(QFileInfo(MultiConnectionDBManager::dbPath()).path()));
    QVERIFY(manager.connectDB());
    QVERIFY(WAIT_FOR_TASK(manager.insertDBStations(station)).has_value());
    QVERIFY(manager.updateMCInstantValue(values, station.uuid).has_value());
}

QList<MCStation> StationListFixture::savedStations()
{
    MultiConnectionDBManager manager(PlatformServices::instance().secretStore());
    // A database that does not connect reads as no stations, not as a test failure.
    if (!manager.connectDB()) {
        return {};
    }
    return WAIT_FOR_TASK(manager.getDBStations()).value_or(QList<MCStation>());
}

QList<MCInstantValue> StationListFixture::savedValues()
{
    MultiConnectionDBManager manager(PlatformServices::instance().secretStore());
    if (!manager.connectDB()) {
        return {};
    }
    return manager.getMCInstantValue().value_or(QList<MCInstantValue>());
}

MultiConnectionScreen *StationListFixture::openScreen()
{
    auto *screen = m_app.openScreen(new MultiConnectionScreen);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!screen->isLoading(), 10000); }();
    AppFixture::settle();
    return screen;
}

MultiConnectionScreen *StationListFixture::openScreenWhileCardsAreMade()
{
    // A zero budget keeps the screen from making all its cards at once, which is what leaves cards
    // still to make below.
    MultiConnectionScreen::setCardMakingBudget(std::chrono::nanoseconds::zero());
    auto *screen = new MultiConnectionScreen;
    // The screen goes on a fresh stack over a blank page, with no waiting or settle, so
    // card-making events run only in the loop below.
    m_app.navigator()->replaceAll(new QWidget);
    m_app.navigator()->push(screen);
    // One pass of the events at a time: each makes a card at most once the stations are read.
    QElapsedTimer waited;
    waited.start();
    // Sleeps a millisecond between passes and gives up after ten seconds; the checks then fail the
    // test if no stations were read or no cards are left to make.
    while (screen->stations().isEmpty() && waited.elapsed() < 10000) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    [&] {
        QVERIFY(!screen->stations().isEmpty());
        QVERIFY(screen->hasCardsToMake());
    }();
    return screen;
}

QStringList StationListFixture::saveNumbered(int count, const QString &ip)
{
    QStringList names;
    for (int number = 1; number <= count; ++number) {
        // Numbers are padded to two digits, so 7 gives "07": the name "Station 07", the code
        // "K-07" and a uuid ending in 000000000007.
        const QString digits = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
        const QString uuid = QStringLiteral("7c0d1e2f-0000-4000-8000-0000000000%1").arg(digits);
        names.append(QStringLiteral("Station ") + digits);
        save(station(uuid, QStringLiteral("K-") + digits, names.last(), ip));
    }
    return names;
}

StationCard *StationListFixture::card(MultiConnectionScreen *screen, const QString &name)
{
    const QList<StationCard *> cards = screen->findChildren<StationCard *>();
    for (StationCard *card : cards) {
        // Hidden cards are skipped, so a hidden card with that name is not found and nullptr is
        // returned.
        if (card->isVisible() && card->entry()->station.stationName == name) {
            return card;
        }
    }
    return nullptr;
}

QStringList StationListFixture::shownNames(MultiConnectionScreen *screen)
{
    QStringList names;
    const QList<StationCard *> cards = screen->findChildren<StationCard *>();
    for (StationCard *card : cards) {
        if (card->isVisible()) {
            // The text comes from the card's stationName label as shown, not from the stored
            // station record.
            names.append(labelText(*card, "stationName"));
        }
    }
    return names;
}

QString StationListFixture::statusOf(MultiConnectionScreen *screen, const QString &name)
{
    StationCard *found = card(screen, name);
    // A missing card gives a marker text naming the station instead of nullptr, so a failed
    // comparison shows which card was not there.
    return found ? labelText(*found, "statusLine") : QStringLiteral("<no card %1>").arg(name);
}
