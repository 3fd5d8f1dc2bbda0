// Renders every registered scene offscreen to PNG files, in Turkish and English, light and dark:
//     screenshots <folder> [name-filter]
// writes <folder>/<scene>_<language>_<theme>.png.

#include "screenshot_registry.h"

#include "common/app_paths.h"
#include "components/navigator.h"
#include "providers/app_context.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Stelvane"));
    QApplication::setOrganizationName(QStringLiteral("StelvaneScreenshots"));

    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: screenshots <folder> [name-filter]\n");
        return 2;
    }
    const QDir folder(arguments.at(1));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QString filter = arguments.size() > 2 ? arguments.at(2) : QString();

    // The scenes must not read or change the user's own preferences and files.
    QTemporaryDir scratch;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, scratch.filePath(QStringLiteral("settings")));
    AppPaths::setDocumentsRoot(scratch.filePath(QStringLiteral("Documents")));

    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    QApplication::setFont(font);

    int written = 0;
    AppContext context;
    Navigator *window = context.navigator();
    window->show();
    for (const ScreenshotScene &scene : ScreenshotRegistry::scenes()) {
        if (!filter.isEmpty() && !scene.name.contains(filter)) {
            continue;
        }
        for (const QString &language : { QStringLiteral("tr"), QStringLiteral("en") }) {
            for (const bool dark : { false, true }) {
                context.setLocale(language);
                context.colorNotifire().isavalable(dark);
                window->resize(scene.windowSize);
                scene.build(context);
                // Let first-frame work, layouts and deferred deletions settle before the picture is taken.
                QEventLoop settle;
                QTimer::singleShot(50, &settle, &QEventLoop::quit);
                settle.exec();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                const QString file = folder.filePath(
                    QStringLiteral("%1_%2_%3.png")
                        .arg(scene.name, language, dark ? QStringLiteral("dark") : QStringLiteral("light")));
                if (!window->grab().save(file)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    return 1;
                }
                ++written;
                window->closeAllDialogs();
            }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(folder.path()));
    return 0;
}
