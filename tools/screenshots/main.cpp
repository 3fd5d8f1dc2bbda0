// Renders every registered scene offscreen to PNG files, in Turkish and English, light and dark:
//     screenshots <folder> [name-filter]
// writes <folder>/<scene>_<language>_<theme>.png.

#include "scene_waits.h"
#include "screenshot_registry.h"

#include "common/app_paths.h"
#include "components/cameras/media_player.h"
#include "components/navigator.h"
#include "l10n/locale_manager.h"
#include "providers/app_context.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The offscreen platform's own screen is 800 by 600; menus and lists that open over a wider window
// would be pushed back onto it. A screen larger than every scene keeps them where they open.
QString largeScreenConfiguration(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(R"({"screens": [{"name": "scenes", "x": 0, "y": 0, "width": 4000, "height": 4000,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    return path;
}

// The window with its open menus and lists, which are windows of their own, drawn where they are.
QPixmap grabWithPopups(QWidget *window)
{
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    for (QWidget *popup : QApplication::topLevelWidgets()) {
        if (popup != window && popup->isVisible() && popup->windowType() == Qt::Popup) {
            painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
        }
    }
    return picture;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir platformFolder;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + largeScreenConfiguration(platformFolder).toLocal8Bit());
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Renders every scene in Turkish and English, light and dark, to "
                       "<folder>/<scene>_<language>_<theme>.png. Fails when a scene's screen had not read what "
                       "it shows, or its windows had not come to rest, within its time: that picture is not "
                       "written, and the scene and its wait are named."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("folder"), QStringLiteral("Folder for the pictures; made when missing."));
    parser.addPositionalArgument(QStringLiteral("name-filter"),
        QStringLiteral("Only the scenes whose name contains this text."), QStringLiteral("[name-filter]"));
    parser.process(application);
    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    const QDir folder(arguments.at(0));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QString filter = arguments.value(1);
    QApplication::setApplicationName(QStringLiteral("Stelvane"));
    QApplication::setOrganizationName(QStringLiteral("StelvaneScreenshots"));

    // The scenes must not read or change the user's own preferences and files.
    QTemporaryDir scratch;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
    AppPaths::setDocumentsRoot(scratch.filePath(QStringLiteral("Documents")));
    AppPaths::setCacheRoot(scratch.filePath(QStringLiteral("cache")));

    // No OpenGL offscreen: players draw with the library's software renderer, and play no sound.
    MediaPlayer::setOutputs(QStringLiteral("libmpv"), QStringLiteral("null"));
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    int written = 0;
    int incomplete = 0;
    AppContext context;
    Navigator *window = context.navigator();
    window->show();
    for (const ScreenshotScene &scene : ScreenshotRegistry::scenes()) {
        if (!filter.isEmpty() && !scene.name.contains(filter)) {
            continue;
        }
        for (const QString &language : { QStringLiteral("tr"), QStringLiteral("en") }) {
            for (const bool dark : { false, true }) {
                // Kept as a pick on the home screen keeps it: screens that read the kept choice agree.
                LocaleManager::saveLocale(language);
                context.setLocale(language);
                context.colorNotifire().isavalable(dark);
                window->resize(scene.windowSize);
                scene.build(context);
                // The first-frame work, the layouts, the widgets shown a turn later and the animations
                // with an end are over before the picture is taken.
                SceneWaits::settle();
                const QString picture
                    = QStringLiteral("%1_%2_%3")
                          .arg(scene.name, language, dark ? QStringLiteral("dark") : QStringLiteral("light"));
                const QString file = folder.filePath(picture + QStringLiteral(".png"));
                const QStringList failures = SceneWaits::takeFailures();
                if (!failures.isEmpty()) {
                    // No picture of a screen still reading or laying itself out, and none left from an
                    // earlier run that would pass for this one's; the tool fails at the end.
                    for (const QString &failure : failures) {
                        std::fprintf(stderr, "scene %s: %s\n", qPrintable(picture), qPrintable(failure));
                    }
                    QFile::remove(file);
                    ++incomplete;
                } else if (!grabWithPopups(window).save(file)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    return 1;
                } else {
                    ++written;
                }
                window->closeAllDialogs();
                while (QWidget *popup = QApplication::activePopupWidget()) {
                    if (!popup->close()) {
                        break;
                    }
                }
            }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(folder.path()));
    if (incomplete > 0) {
        std::fprintf(stderr, "%d not taken: what their scene waited for had not come within its time\n", incomplete);
        return 1;
    }
    return 0;
}
