#pragma once

#include <QtGlobal>

// Opens the operating system's WiFi settings page, where the user joins a logger's access point.
// Nothing waits for the page or learns whether it opened.
class WifiSettingsOpener
{
public:
    virtual ~WifiSettingsOpener();

    virtual void openWifiSettings() = 0;

protected:
    WifiSettingsOpener() = default;

private:
    // An implementation is used through this interface only: a copy would be sliced.
    Q_DISABLE_COPY_MOVE(WifiSettingsOpener)
};
