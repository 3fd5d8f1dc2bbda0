#pragma once

#include "common/name_table.h"

#include <QMap>
#include <QString>

// The names of measured quantities, methods, channel categories, inputs, record value and alarm types,
// and the words of the dialogs' buttons, in the current language. Every table is empty until
// loadMeasurement() fills it; readers look a name up by its key and decide what to show when it is missing.
// Each getter hands out the current table by value, so a reader keeps the language it read.
class MeasurementManager
{
public:
    MeasurementManager() = delete;

    // Rebuilds every table in the current language; does nothing while no language is set.
    static void loadMeasurement();

    // By MeasurementCode number, 0 to 38.
    static QMap<int, QString> measurementCodeNames();
    // By RecordMethod number, 0 to 5.
    static QMap<int, QString> recordMethodNames();
    // By EndOfDayMethod number, 0 to 2.
    static QMap<int, QString> endOfDayMethodNames();
    // By a channel's "category_id", 1 to 7.
    static QMap<int, QString> channelCategoriNames();
    // By a channel's "sub_category_id", 1 to 8.
    static QMap<int, QString> channelSubCategoriNames();
    // By analog input index, 0 to 5 (index n names input n + 1).
    static QMap<int, QString> AnalogInputChannelNames();
    // By digital input index, 0 to 5 (index n names input n + 1).
    static QMap<int, QString> DigitalInputChannelNames();
    // By OffsetWorkingMethod number, 0 to 4.
    static QMap<int, QString> offsetWorkingMethodNames();
    // Long names by record value type, 0 to 5.
    static QMap<int, QString> valueTypeNames();
    // Short names by record value type, 0 to 5.
    static QMap<int, QString> valueTypeCodeNames();
    // By AlarmType number, 0 to 2.
    static QMap<int, QString> alarmValueTypeNames();
    // The dialogs' words by their Turkish form ("Anladım", "İptal", "Onayla", ...).
    static NameTable<QString> popUps();
};
