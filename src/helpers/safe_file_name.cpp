#include "helpers/safe_file_name.h"

QString safeFileNameComponent(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    bool onlyDots = true;
    for (const QChar c : text) {
        const bool kept
            = c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.');
        safe.append(kept ? c : QLatin1Char('_'));
        onlyDots = onlyDots && c == QLatin1Char('.');
    }
    if (onlyDots) {
        safe.fill(QLatin1Char('_'));
    }
    return safe;
}
