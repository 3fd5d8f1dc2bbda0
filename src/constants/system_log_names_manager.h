#pragma once

#include "common/name_table.h"

#include <QMap>
#include <QString>

// The names of the logger's system-log action types and user types in the current language.
// Both tables are empty until loadActionType() fills them.
class SystemLogNamesManager
{
public:
    SystemLogNamesManager() = delete;

    // Rebuilds both tables in the current language; does nothing while no language is set.
    static void loadActionType();

    // By action type code, 0 to 5.
    static QMap<int, QString> systemLogActionTypeNames();
    // By user type, in the order the user form offers them: 3, 2, 1.
    static NameTable<int> systemUserTypeNames();
};
