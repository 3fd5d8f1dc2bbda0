#pragma once

#include "platform/wifi_settings_opener.h"

// A WiFi settings opener for tests and the screenshot tool: only counts how often it was asked.
class RecordingWifiSettingsOpener : public WifiSettingsOpener
{
public:
    void openWifiSettings() override { ++m_openings; }

    int openings() const { return m_openings; }

private:
    int m_openings = 0;
};
