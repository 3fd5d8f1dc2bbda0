#pragma once

#include <QString>

// Text from outside (a station code typed on the logger, a uuid) reduced to something that can only
// ever name one file inside the folder it is put in: letters, digits, "-", "_" and "." are kept, every
// other character (path separators, drive colons, control characters...) becomes "_", and a text made
// of dots alone ("." or "..") becomes underscores.
QString safeFileNameComponent(const QString &text);
