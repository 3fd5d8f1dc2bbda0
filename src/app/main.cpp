#include "components/accessible_interfaces.h"
#include "components/my_custom_scroll_behavior.h"
#include "components/navigator.h"
#include "database/database.h"
#include "providers/app_context.h"
#include "screens/splase_screen.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>

#include <SQLiteCpp/Database.h>
#include <mpv/client.h>

#include <clocale>
#include <cstdio>
#include <exception>

namespace {

// Proves the media player library by creating and initialising a player.
bool mediaPlayerWorks()
{
    // The player parses numbers with the C library and refuses to start under another numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *player = mpv_create();
    if (!player) {
        std::fprintf(stderr, "libmpv: could not create a player\n");
        return false;
    }
    const int status = mpv_initialize(player);
    mpv_terminate_destroy(player);
    if (status < 0) {
        std::fprintf(stderr, "libmpv: %s\n", mpv_error_string(status));
        return false;
    }
    return true;
}

// Proves the SQLite engine by opening and closing an in-memory database.
bool sqliteWorks()
{
    Database::prepareEngine();
    try {
        SQLite::Database database(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        database.exec("SELECT 1");
        return true;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "SQLite: %s\n", error.what());
        return false;
    }
}

void nameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Stelvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Stelvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STELVANE_VERSION));
}

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral("Desktop client for Vantrel data loggers."));
    parser.addHelpOption();
    parser.addVersionOption();
}

// "--help" and "--version" are answered before the window system is reached, so they work where
// there is no display. The toolkit's own options are not known here and are let through: they
// are checked once the toolkit has taken them.
void answerHelpAndVersion(int argc, char *argv[])
{
    QCoreApplication information(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    describeOptions(parser);
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(QStringLiteral("help"))) {
        parser.showHelp();
    }
    if (parser.isSet(QStringLiteral("version"))) {
        parser.showVersion();
    }
}

} // namespace

int main(int argc, char *argv[])
{
    answerHelpAndVersion(argc, argv);
    QApplication application(argc, argv);
    nameApplication();
    installAccessibleInterfaces();

    // The toolkit has already taken its own options (-platform, -style, ...); anything else is a mistake.
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(application);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(
            stderr, "stelvane: unexpected argument '%s'\n", qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }

    if (!mediaPlayerWorks() || !sqliteWorks()) {
        return 1;
    }
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    MyCustomScrollBehavior scrollBehavior;
    application.installEventFilter(&scrollBehavior);

    AppContext context;
    Navigator *window = context.navigator();
    window->setWindowTitle(QStringLiteral("Stelvane"));
    window->resize(1280, 800);
    window->push(new Splase_Screen);
    window->show();
    return application.exec();
}
