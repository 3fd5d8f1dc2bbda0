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
