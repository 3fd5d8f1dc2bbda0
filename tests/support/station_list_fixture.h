#pragma once

#include "app_fixture.h"

#include "database/mc_instant_value.h"
#include "database/mc_station.h"
#include "fake_logger.h"

#include <QList>
#include <QStringList>

#include <memory>

class MultiConnectionScreen;
class RecordingFileOpener;
class StationCard;

// The station list on fresh documents, in English: a protected store in memory, a recording file
// opener, any number of fake loggers that each know "operator" / "secret", and the saved-stations
// database filled before the screen opens.
class StationListFixture
{
public:
    StationListFixture();
    ~StationListFixture();

    AppFixture &app() { return m_app; }
    RecordingFileOpener &opener() { return *m_opener; }

    // A started fake logger with that station identity.
    FakeLogger &addLogger(
        const QString &code, const QString &name, const QString &uuid, const QString &qduRbn = QStringLiteral("1-2-3"));

    // A saved station row: active, reached at 10:00 UTC on 1 March 2024, "operator" / "secret".
    static MCStation station(const QString &uuid, const QString &code, const QString &name,
        const QString &ip = QStringLiteral("127.0.0.1:9"), const QString &qduRbn = QStringLiteral("1-2-3"));
    // The same for the station a fake logger reports.
    static MCStation stationOf(FakeLogger &logger);

    // The saved-stations database of the documents folder now in use, as the station list reads it.
    static void save(const MCStation &station, const QList<MCInstantValue> &values = {});
    static QList<MCStation> savedStations();
    static QList<MCInstantValue> savedValues();

    // Opens the list over a home placeholder and waits until it has read the database.
    MultiConnectionScreen *openScreen();
    // The same, with the cards made one a frame, and returns as soon as the stations are read,
    // while most cards are still to be made.
    MultiConnectionScreen *openScreenWhileCardsAreMade();
    // `count` saved stations, "Station 01" (code "K-01") onwards, all at the given address.
    static QStringList saveNumbered(int count, const QString &ip = QStringLiteral("127.0.0.1:9"));

    // The card of the station with that name, or nullptr.
    static StationCard *card(MultiConnectionScreen *screen, const QString &name);
    // The names on the cards, in order.
    static QStringList shownNames(MultiConnectionScreen *screen);
    // The status line of the named station's card.
    static QString statusOf(MultiConnectionScreen *screen, const QString &name);

private:
    AppFixture m_app;
    RecordingFileOpener *m_opener = nullptr;
    std::list<std::unique_ptr<FakeLogger>> m_loggers;
};
