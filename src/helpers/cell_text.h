#pragma once

#include <QString>
#include <QVariant>

// The text a table cell shows for one value of a row: texts as they are, real numbers in the shortest
// form that reads back the same (formatReal), whole numbers as integers, anything else in its usual
// text form. A text longer than a screenful (a logger's channel name of megabytes) is cut to a
// readable length (Tools::shortened). Shared by the responsive table, the records table and the
// system-log table.
QString cellText(const QVariant &value);
