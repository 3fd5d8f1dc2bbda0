#pragma once

#include <QMap>
#include <QString>

// The short names of the record value types (0 to 5) in Turkish, used so in both languages; the
// workbooks of the station list are written with them. MeasurementManager::valueTypeCodeNames holds
// the names in the current language.
const QMap<int, QString> &valueTypeCodeNames();
