#pragma once

#include <QStringList>

#include <initializer_list>

// A list of texts written as UTF-8 literals, for expected values in tables of cases.
inline QStringList texts(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *text : list) {
        result.append(QString::fromUtf8(text));
    }
    return result;
}
