#pragma once

#include "platform/wifi_settings_opener.h"

#include <QString>
#include <QStringList>

#include <optional>

// Windows: the "ms-settings:network-wifi" page, opened as a URL, so that no program is started by
// a bare name (which would run a program of that name planted in the working folder).
// Linux: the network settings of the running desktop, started by its full path when one is found
// in an absolute folder of PATH; otherwise nothing happens. Other systems: nothing happens.
class SystemWifiSettingsOpener : public WifiSettingsOpener
{
public:
    void openWifiSettings() override;

    struct Command
    {
        // A full path.
        QString program;
        QStringList arguments;
    };

    // The network settings program for the desktops named as in XDG_CURRENT_DESKTOP ("ubuntu:GNOME"),
    // looked up in the given folders; relative folders are skipped.
    static std::optional<Command> desktopWifiSettingsCommand(const QString &desktops, const QStringList &folders);
};
