#pragma once

#include "apimodels/device_key_value_table_file.h"
#include "apimodels/device_sensor.h"
#include "apimodels/device_virtual_sensor.h"
#include "models/sensor_data_source.h"

#include <QList>
#include <QWidget>

#include <optional>

class ChoiceDropdown;
class NumberField;
class QPushButton;

// The settings form of one virtual sensor, in its expanded row of the virtual sensors step. The user
// picks the physical sensor channel it is computed from, for the two rating-table types a table file
// that is on the logger, and the type's numbers; Apply checks them in order, shows the first thing
// missing, and otherwise writes the source sensor and the settings text into the virtual sensor in
// the setup holder, which notifies and so closes the row. It opens with what the settings text holds.
//
// Settings text by type (keys in this order):
//  1 level/flow table:     "referense_sensor_channel_index", "key_value_table_file_name",
//                          "key_channel_record_period_as_second"
//  2 level/capacity table: "referense_sensor_channel_index", "key_value_table_file_name",
//                          "reservoir_max_capacity", "reservoir_dead_capacity"
//  3 reservoir fullness:   "referense_sensor_channel_index", "reservoir_max_value"
//
// Controls: "sourceSensorDropdown", "keyValueTableDropdown" (or the notice "keyValueTableMissing"),
// "recordPeriodField", "maxCapacityField", "deadCapacityField", "maxValueField", "applyButton".
class VirtualSensorEditForm : public QWidget
{
    Q_OBJECT

public:
    // `index` is the virtual sensor's position in the holder's list; `keyValueTableFiles` are the
    // logger's table files the table dropdown offers.
    VirtualSensorEditForm(
        int index, const QList<DeviceKeyValueTableFile> &keyValueTableFiles, QWidget *parent = nullptr);

    // Every channel of the physical sensors whose type the catalogue knows, in the sensors' order.
    static QList<SensorDataSource> getDataSources(const QList<DeviceSensor> &sensors);

    // Checks the entries and writes them into the held virtual sensor; an error dialog otherwise.
    void applySettingsOptionOne();

private:
    void buildFields();
    NumberField *capacityField(const QString &objectName, const QString &hint);
    QWidget *tableFileControl();
    void addRow(const QString &label, QWidget *control);
    // Shows what the stored settings text holds; a text it cannot read leaves the start values.
    void loadDataFromNotifier(const DeviceVirtualSensor &sensor);
    // The settings text of the form's type for the source's channel (counted from 0), or none when a
    // check refused.
    std::optional<QString> settingsText(int channelIndex);
    std::nullopt_t refuse(const QString &message);
    void applyTheme();

    int m_index;
    int m_sensorId = 0;
    int m_sensorType = 0;
    QList<DeviceKeyValueTableFile> m_keyValueTableFiles;
    QWidget *m_rows;
    ChoiceDropdown *m_source = nullptr;
    ChoiceDropdown *m_tableFile = nullptr;
    NumberField *m_recordPeriodField = nullptr;
    NumberField *m_maxCapacityField = nullptr;
    NumberField *m_deadCapacityField = nullptr;
    NumberField *m_maxValueField = nullptr;
    QPushButton *m_applyButton = nullptr;
};
