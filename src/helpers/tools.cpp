#include "helpers/tools.h"

#include <QRegularExpression>

QString Tools::removeWhiteSpace(const QString &text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).replace(whiteSpace, QStringLiteral(" ")).trimmed();
}

QString Tools::toUpperInvariant(const QString &text)
{
    // QString's own mapping is Unicode's default one and ignores the locale.
    return text.toUpper();
}

QString Tools::shortened(const QString &text, qsizetype maximum)
{
    if (text.size() <= maximum) {
        return text;
    }
    if (maximum < 1) {
        return {};
    }
    qsizetype kept = maximum - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate()) {
        --kept;
    }
    return text.left(kept) + QChar(0x2026);
}
