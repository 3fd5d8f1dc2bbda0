/*
 * Opens the system's WiFi settings: on Windows through the ms-settings URI, and on Linux by
 * starting the first suitable settings program found in PATH. A fixed candidate table is scanned
 * in order. A candidate counts when its desktop is among the colon-separated names of
 * XDG_CURRENT_DESKTOP, or it names no desktop, and its program is an executable file in an
 * absolute PATH folder. When nothing matches, or on other systems, nothing happens and nothing is
 * reported.
 */
#include "platform/system_wifi_settings_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

struct Candidate
{
    // A desktop name of XDG_CURRENT_DESKTOP; empty for any desktop.
    QLatin1String desktop;
    QLatin1String program;
    QLatin1String argument;
};

// In order of preference; the first one found is started.
constexpr Candidate candidates[] = {
    { QLatin1String("GNOME"), QLatin1String("gnome-control-center"), QLatin1String("wifi") },
    { QLatin1String("Unity"), QLatin1String("gnome-control-center"), QLatin1String("wifi") },
    { QLatin1String("KDE"), QLatin1String("systemsettings"), QLatin1String("kcm_networkmanagement") },
    { QLatin1String("KDE"), QLatin1String("systemsettings5"), QLatin1String("kcm_networkmanagement") },
    { QLatin1String("X-Cinnamon"), QLatin1String("cinnamon-settings"), QLatin1String("network") },
    { QLatin1String(), QLatin1String("nm-connection-editor"), QLatin1String() },
};

QString findProgram(const QString &name, const QStringList &folders)
{
    for (const QString &folder : folders) {
        // Relative PATH entries such as "." are skipped, so a program is never run from the
        // working folder.
        if (!QDir::isAbsolutePath(folder)) {
            continue;
        }
        const QFileInfo program(QDir(folder).filePath(name));
        if (program.isFile() && program.isExecutable()) {
            return program.absoluteFilePath();
        }
    }
    return {};
}

} // namespace

std::optional<SystemWifiSettingsOpener::Command> SystemWifiSettingsOpener::desktopWifiSettingsCommand(
    const QString &desktops, const QStringList &folders)
{
    const QStringList running = desktops.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const Candidate &candidate : candidates) {
        // Desktop names compare case-insensitively. For example, under "ubuntu:GNOME" the GNOME
        // entry matches; under "KDE", systemsettings is tried, then systemsettings5, then the
        // desktop-independent editor.
        if (!candidate.desktop.isEmpty() && !running.contains(candidate.desktop, Qt::CaseInsensitive)) {
            continue;
        }
        const QString program = findProgram(candidate.program, folders);
        if (program.isEmpty()) {
            continue;
        }
        Command command { program, {} };
        // The last candidate has no argument, so its argument list stays empty rather than holding
        // an empty string.
        if (!candidate.argument.isEmpty()) {
            command.arguments.append(candidate.argument);
        }
        return command;
    }
    return std::nullopt;
}

void SystemWifiSettingsOpener::openWifiSettings()
{
#if defined(Q_OS_WIN)
    QDesktopServices::openUrl(QUrl(QStringLiteral("ms-settings:network-wifi")));
#elif defined(Q_OS_LINUX)
    const QStringList folders = qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    if (const std::optional<Command> command
        = desktopWifiSettingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), folders)) {
        // Started detached, so the settings program outlives this one and nothing waits for it; a
        // failure to start is ignored.
        QProcess::startDetached(command->program, command->arguments);
    }
#endif
}
