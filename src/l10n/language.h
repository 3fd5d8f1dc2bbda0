#pragma once

#include <QList>
#include <QString>

// One entry of the home screen's language menu.
struct Language {
    QString flag;
    QString name;
    QString languageCode;

    // A fresh list on every call, in menu order.
    static QList<Language> languageList();
};
