#pragma once

#include "common/result.h"

#include <QString>

inline constexpr qsizetype maximumSafeFileNameBytes = 100;

// Text from outside (a uuid, a station code, a camera or picture name from the logger) reduced to
// something that can only ever name one file inside the folder it is put in:
// - letters, digits, "-", "_" and "." are kept; every other character (path separators, drive
//   colons, control characters, blanks...) becomes "_";
// - a text of dots alone ("." or "..") becomes underscores; an empty text stays empty, so that it can
//   be one part of a name ("<code>_<uuid>.xlsx"), and filePathInFolder() refuses it as a whole name;
// - a name that Windows reserves for a device (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, in any
//   case and with any extension, as "con.txt") gets a leading "_";
// - the result is at most maximumSafeFileNameBytes bytes in UTF-8, so that a caller can still add
//   an extension or join two such names within the file systems' limit of 255 bytes.
QString safeFileNameComponent(const QString &text);

// The name under which a file whose name comes from outside is kept in a cache folder: the name
// itself when it already is a safe file name (as safeFileNameComponent() leaves it), so files a
// cache holds stay found; otherwise its safe form, shortened, with "~" and a digest of the whole
// name before its extension. Safe names never hold "~", so two different names never share a
// file, and the extension (up to maximumKeptExtensionLength characters) is kept.
QString cacheFileName(const QString &name);
inline constexpr qsizetype maximumKeptExtensionLength = 16;

// The path of `fileName` in `folder`, or a failure when the name is not a plain file name that stays
// directly inside the folder: empty, ".", "..", holding a path separator, or naming a device. Names
// built by the program from safeFileNameComponent() parts and its own fixed texts always pass.
Result<QString> filePathInFolder(const QString &folder, const QString &fileName);
