/*
 * Gives the abstract settings-opener interface its one out-of-line virtual destructor.
 */
#include "platform/wifi_settings_opener.h"

WifiSettingsOpener::~WifiSettingsOpener() = default;
