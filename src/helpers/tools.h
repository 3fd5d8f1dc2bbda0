#pragma once

#include <QString>

namespace Tools {

// The most characters of an outside text (a logger's "msg", a file's error) shown in a message: a
// screenful to read, where a broken or hostile peer can send megabytes that the window would lay
// out for a minute.
inline constexpr qsizetype maximumShownTextLength = 500;

// The text cut to at most `maximum` characters, ending in "…" when it was cut. A character made of
// two UTF-16 units is never split.
QString shortened(const QString &text, qsizetype maximum = maximumShownTextLength);

// Every run of white space becomes one blank; white space at both ends is removed.
QString removeWhiteSpace(const QString &text);

// Capitals for a text shown in capitals, with the same mapping in every language: "Aktif" becomes
// "AKTIF" also in Turkish, and "i" never becomes "İ". Use this, never QLocale::toUpper, for such texts.
QString toUpperInvariant(const QString &text);

} // namespace Tools
