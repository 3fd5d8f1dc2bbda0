#pragma once

// Opens the operating system's WiFi settings page, where the user joins a logger's access point.
// Nothing waits for the page or learns whether it opened.
class WifiSettingsOpener
{
public:
    virtual ~WifiSettingsOpener();

    virtual void openWifiSettings() = 0;
};
