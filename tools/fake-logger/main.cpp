/*
 * Reads and checks the command line, sets up the logger's users, records, station and position,
 * then listens and runs the event loop. Bad input exits with 2 before anything listens, while a
 * failure at run time (a parent that is not the parent, a port that cannot be bound) exits with 1.
 * All state is set before start(), and the loop runs until quit, for instance when the watched
 * parent is gone.
 */
#include "fake_logger.h"
#include "routes/fake_record_state.h"
#include "routes/fake_setup_state.h"
#include "routes/fake_status_state.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Runs the fake logger for trying the application by hand:
//     fake-logger --port 8080 --user admin:secret:1
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fake-logger"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake data logger on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to listen on; 0 picks a free one."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption userOption(QStringLiteral("user"),
        QStringLiteral("A user as name:password:type (1-3); repeatable. Default admin:admin:1."),
        QStringLiteral("user"));
    const QCommandLineOption recordDaysOption(QStringLiteral("record-days"),
        QStringLiteral("Days of records to generate (default 3)."), QStringLiteral("days"), QStringLiteral("3"));
    const QCommandLineOption recordIntervalOption(QStringLiteral("record-interval"),
        QStringLiteral("Minutes between the periodic records of every channel (default: each channel's own)."),
        QStringLiteral("minutes"));
    const QCommandLineOption parentOption(QStringLiteral("parent-pid"),
        QStringLiteral("Stop when this process, the one that started the logger, ends (even when it is killed)."),
        QStringLiteral("pid"));
    // Several fake loggers started side by side are otherwise one station under several addresses:
    // the station list keeps one card per station UUID, and the map one pin per position.
    const QCommandLineOption stationOption(QStringLiteral("station"),
        QStringLiteral("The station's identity as name:code:uuid (default the built-in station)."),
        QStringLiteral("identity"));
    const QCommandLineOption positionOption(QStringLiteral("position"),
        QStringLiteral("The station's position as latitude,longitude in degrees."), QStringLiteral("position"));
    parser.addOption(portOption);
    parser.addOption(stationOption);
    parser.addOption(positionOption);
    parser.addOption(userOption);
    parser.addOption(recordDaysOption);
    parser.addOption(recordIntervalOption);
    parser.addOption(parentOption);
    // Help and unknown options end the process here.
    parser.process(application);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(
            stderr, "fake-logger: unexpected argument '%s'\n", qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }

    bool portValid = false;
    // toUInt refuses signs and text; 0 passes and asks for a free port, and above 65535 would not
    // fit a quint16.
    const uint port = parser.value(portOption).toUInt(&portValid);
    if (!portValid || port > 65535) {
        std::fprintf(stderr, "fake-logger: invalid port\n");
        return 2;
    }

    FakeLogger logger;
    // Every --user is kept, in the order given.
    QStringList users = parser.values(userOption);
    if (users.isEmpty()) {
        users.append(QStringLiteral("admin:admin:1"));
    }
    for (const QString &user : users) {
        // A password cannot hold ":": "a:b:c:1" splits into four parts and is refused, while
        // "admin::1" gives an empty password and is accepted.
        const QStringList parts = user.split(QLatin1Char(':'));
        bool typeValid = false;
        // value(2) yields an empty string when there are fewer parts, so toInt fails instead of
        // reading past the end.
        const int type = parts.value(2).toInt(&typeValid);
        if (parts.size() != 3 || parts.at(0).isEmpty() || !typeValid) {
            std::fprintf(stderr, "fake-logger: a user is name:password:type\n");
            return 2;
        }
        logger.addUser(parts.at(0), parts.at(1), type);
    }

    bool daysValid = false;
    const int recordDays = parser.value(recordDaysOption).toInt(&daysValid);
    // Zero days are allowed; the upper bound is 3660.
    if (!daysValid || recordDays < 0 || recordDays > 3660) {
        std::fprintf(stderr, "fake-logger: invalid number of record days\n");
        return 2;
    }
    logger.state().area<FakeRecordState>().setDays(recordDays);

    // Without the option each channel keeps its own interval.
    if (parser.isSet(recordIntervalOption)) {
        bool intervalValid = false;
        const int minutes = parser.value(recordIntervalOption).toInt(&intervalValid);
        if (!intervalValid || minutes < 1 || minutes > 1440) {
            std::fprintf(stderr, "fake-logger: the record interval is 1 to 1440 minutes\n");
            return 2;
        }
        logger.state().area<FakeSetupState>().setRecordInterval(minutes);
    }

    // A parent killed outright runs no clean-up of its own, so the logger watches for it: once the
    // parent is gone the logger is handed to another process, and its parent id changes.
    QTimer parentWatch;
    if (parser.isSet(parentOption)) {
#ifdef Q_OS_UNIX
        bool parentValid = false;
        const pid_t parent = parser.value(parentOption).toInt(&parentValid);
        if (!parentValid || parent <= 1) {
            std::fprintf(stderr, "fake-logger: invalid parent pid\n");
            return 2;
        }
        // Checked once at start, so a parent that has already ended is caught before any
        // listening.
        if (getppid() != parent) {
            std::fprintf(stderr, "fake-logger: process %d is not the parent, or has ended already\n", int(parent));
            return 1;
        }
        // Polled every 200 ms; quitting returns control from exec() below.
        QObject::connect(&parentWatch, &QTimer::timeout, &application, [parent] {
            if (getppid() != parent) {
                QCoreApplication::quit();
            }
        });
        parentWatch.start(200);
#else
        std::fprintf(stderr, "fake-logger: --parent-pid is not supported on this system\n");
        return 2;
#endif
    }

    FakeStatusState &status = logger.state().area<FakeStatusState>();
    if (parser.isSet(stationOption)) {
        const QStringList parts = parser.value(stationOption).split(QLatin1Char(':'));
        // The code may be empty: "North::abc" is accepted.
        if (parts.size() != 3 || parts.at(0).isEmpty() || parts.at(2).isEmpty()) {
            std::fprintf(stderr, "fake-logger: a station is name:code:uuid\n");
            return 2;
        }
        // These keys replace the built-in station's values.
        status.stationSettings["name"] = parts.at(0).toStdString();
        status.stationSettings["code"] = parts.at(1).toStdString();
        status.stationSettings["uuid"] = parts.at(2).toStdString();
    }
    if (parser.isSet(positionOption)) {
        const QStringList parts = parser.value(positionOption).split(QLatin1Char(','));
        bool latitudeValid = false;
        bool longitudeValid = false;
        const double latitude = parts.value(0).toDouble(&latitudeValid);
        const double longitude = parts.value(1).toDouble(&longitudeValid);
        // value() guards a missing part; "41.0,29.0" passes, while "91,0" or "41" is refused.
        if (parts.size() != 2 || !latitudeValid || !longitudeValid || qAbs(latitude) > 90 || qAbs(longitude) > 180) {
            std::fprintf(stderr, "fake-logger: a position is latitude,longitude in degrees\n");
            return 2;
        }
        // Stored as the two-number array [latitude, longitude] at slot 8.
        status.deviceStatus[8] = nlohmann::ordered_json::array({ latitude, longitude });
    }

    // With port 0 the port actually bound is the one printed below.
    if (!logger.start(static_cast<quint16>(port))) {
        std::fprintf(stderr, "fake-logger: cannot listen on port %u\n", port);
        return 1;
    }
    std::printf("fake-logger listening on %s (port %u)\n", qPrintable(logger.baseUrl()), logger.port());
    // Flushed so a process reading stdout through a pipe sees the address at once rather than when
    // the buffer fills.
    std::fflush(stdout);
    return application.exec();
}
