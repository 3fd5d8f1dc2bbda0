#include "helpers/tools.h"

#include <QRegularExpression>

QString Tools::removeWhiteSpace(const QString &text)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return QString(text).replace(whiteSpace, QStringLiteral(" ")).trimmed();
}
