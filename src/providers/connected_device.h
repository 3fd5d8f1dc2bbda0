#pragma once

#include <QString>

// What every request routine is given about the logger of the present login, read from the
// connected-device holder.
namespace ConnectedDevice {

// "http://" and the logger's address (just "http://" without a login).
QString baseAddress();
// The login's token (empty without a login).
QString token();
// Why a screen cannot go on that needs the station settings the dashboard reads, while they have
// not been read.
QString stationSettingsMissingText();

} // namespace ConnectedDevice
