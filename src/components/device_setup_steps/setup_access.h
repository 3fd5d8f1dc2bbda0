#pragma once

#include <QString>

// What the setup screens (the list, the offsets, the totalizer readings) share in talking to the
// connected logger.
namespace SetupAccess {

// "http://" and the address of the connected-device holder's login, and its token.
QString baseAddress();
QString token();

// Only system administrators and administrators manage setups; the menu hides the setup screens
// from everyone else, and the screens themselves refuse to act for them too.
bool userMayManageSetups();
// What a screen shows in place of its content for anyone else.
QString notAllowedText();

} // namespace SetupAccess
