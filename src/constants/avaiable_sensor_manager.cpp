/*
 * Keeps the translated virtual sensor list in a function-local static that loadMeasurement
 * replaces whole and avaibleVirtualSensorList copies out.
 */
#include "constants/avaiable_sensor_manager.h"

#include "constants/sensor_catalogue.h"
#include "l10n/app_localizations.h"

namespace {

QList<VirtualSensorInfo> &currentList()
{
    static QList<VirtualSensorInfo> list;
    return list;
}

} // namespace

void AvaiableSensorManager::loadMeasurement()
{
    if (!AppLocalizations::of()) {
        return;
    }
    // The catalogue's entries carry the types and channels; only the names depend on the language.
    QList<VirtualSensorInfo> list = AvaibleVirtualSensorList();
    const QStringList englishNames = {
        QStringLiteral("Table Level/Flow"),
        QStringLiteral("Table Level/Capacity"),
        QStringLiteral("Reservoir Occupancy Rate Calculator with Level"),
    };
    for (qsizetype index = 0; index < list.size(); ++index) {
        // Names are paired by position: the first catalogue entry's name goes with "Table
        // Level/Flow"; an index past the three English names gets an empty string from value().
        list[index].name = trEn(list[index].name, englishNames.value(index));
    }
    currentList() = list;
}

QList<VirtualSensorInfo> AvaiableSensorManager::avaibleVirtualSensorList()
{
    return currentList();
}
