#pragma once

#include <QStringList>

namespace L10n {

// The supported languages; the first is the fallback.
const QStringList &all();

// The first of the operating system's preferred languages ("de-DE", "en_GB", "tr") that is supported,
// or the first supported language when none is.
QString resolve(const QStringList &preferredLanguages);

} // namespace L10n
