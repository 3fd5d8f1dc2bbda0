#pragma once

#include <QString>

namespace Tools {

// The most characters of an outside text (a logger's "msg", a file's error) shown in a message: a
// screenful to read, where a broken or hostile peer can send megabytes that the window would lay
// out for a minute.
inline constexpr qsizetype maximumShownTextLength = 500;

// The text cut to at most `maximum` UTF-16 units, ending in "…" when it was cut. A character as the
// reader sees it is never split, whatever it is made of: a surrogate pair, a letter and its accent,
// a flag, an emoji of several people joined.
QString shortened(const QString &text, qsizetype maximum = maximumShownTextLength);

// Every run of white space becomes one blank; white space at both ends is removed.
QString removeWhiteSpace(const QString &text);

// Capitals for a text shown in capitals, with the same mapping in every language: "Aktif" becomes
// "AKTIF" also in Turkish, and "i" never becomes "İ". Use this, never QLocale::toUpper, for such texts.
QString toUpperInvariant(const QString &text);

} // namespace Tools
