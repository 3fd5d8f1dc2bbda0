#pragma once

#include <QString>

namespace Tools {

// Every run of white space becomes one blank; white space at both ends is removed.
QString removeWhiteSpace(const QString &text);

// Capitals for a text shown in capitals, with the same mapping in every language: "Aktif" becomes
// "AKTIF" also in Turkish, and "i" never becomes "İ". Use this, never QLocale::toUpper, for such texts.
QString toUpperInvariant(const QString &text);

} // namespace Tools
