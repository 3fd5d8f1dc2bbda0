#pragma once

#include "apimodels/device_channel.h"
#include "models/sensor_data_source.h"

#include <QList>
#include <QWidget>

struct DeviceSetupDetail;
class ChoiceDropdown;
class NumberField;
class QLineEdit;

// The settings of one channel in its expanded row of the data channels step: its name, what it
// measures and in which unit, the sensor channel it takes its values from, how often and how it is
// recorded, its limits, gain, multiplier, offset and categories. The form reads the channel once,
// when it opens; Apply writes every field into the channel in the setup holder at once (or nothing,
// when a number does not read), Cancel writes nothing. Either way the holder notifies and the row
// closes.
//
// A value the form's lists cannot show (a unit the measurement type does not allow, a source whose
// sensor is gone, a number outside a list) is kept and written back as it was until the user
// chooses another.
//
// Controls: "channelNameField", "measurementCodeDropdown", "unitDropdown", "dataSourceDropdown",
// "intervalField", "recordMethodDropdown", "minValueField", "maxValueField", "endOfDayMethodDropdown",
// "gainField", "multiplierField", "offsetWorkingMethodDropdown", "offsetField", "categoryDropdown",
// "subCategoryDropdown", "cancelButton", "applyButton".
class ChannelEditForm : public QWidget
{
    Q_OBJECT

public:
    // The value of the Data Source dropdown while it holds a stored source that no entry shows.
    static constexpr int storedSource = -2;

    // `index` is the channel's position in the holder's channel list.
    ChannelEditForm(int index, const DeviceChannel &channel, QWidget *parent = nullptr);

    int index() const { return m_index; }

    // Every sensor channel of the document a channel can record, physical sensors first, in list
    // order. The words of the labels are Turkish in every language; only a quantity's name follows
    // the language: "Sensör - 1 / Kanal - 1 [Water Level]", "Sensör - 2 / Parametre - 3" (a Modbus
    // sensor's parameter), "Sanal Sensör - 1001 / Kanal - 2 [Water Amount]".
    static QList<SensorDataSource> getDataSources(const DeviceSetupDetail &detail);

    // Reads every field; when all read, writes them into the channel and the holder notifies.
    // A number that does not read is named in the error dialog and nothing is written.
    void applySettings();
    void cancelSettings();

private:
    void chooseMeasurementCode(int code);
    void chooseDataSource(int position);
    // The unit entries for a measurement code, holding `unit`.
    void showUnits(int code, int unit);
    void applyTheme();

    int m_index;
    // The channel as it was when the form opened: its id finds it again, and its source is written
    // back while the user chooses none.
    DeviceChannel m_channel;
    int m_sourcePosition;

    QLineEdit *m_name;
    ChoiceDropdown *m_measurementCode;
    ChoiceDropdown *m_unit;
    ChoiceDropdown *m_dataSource;
    NumberField *m_interval;
    ChoiceDropdown *m_recordMethod;
    NumberField *m_minValue;
    NumberField *m_maxValue;
    ChoiceDropdown *m_endOfDayMethod;
    NumberField *m_gain;
    NumberField *m_multiplier;
    ChoiceDropdown *m_offsetWorkingMethod;
    NumberField *m_offset;
    ChoiceDropdown *m_category;
    ChoiceDropdown *m_subCategory;
};
