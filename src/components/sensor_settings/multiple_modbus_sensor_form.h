#pragma once

#include "apimodels/modbus_parameter.h"
#include "components/sensor_settings/sensor_type_form.h"

#include <QIcon>
#include <QList>
#include <QPointer>

class KorvalisResposiveTable;
class SettingsJsonReader;
class SettingsJsonWriter;

// What the serial and the TCP Modbus forms share: below the interface settings of each type, an
// ordered list of up to 255 read parameters in a table whose rows open into the parameter editor.
// The record at position i is channel i + 1 of the sensor, so the settings carry "channel_count", the
// number of records, and the setup's channels refer to the records by those numbers.
//
// Deleting a record gives every later record the number before it while the setup's channels keep
// theirs; when a channel of the held setup refers to that record or a later one, the form asks first.
// Settings that could not be read completely are shown with a notice, and Apply asks before it
// replaces them.
//
// Controls: "addParameterButton", the table "modbusParameterTable" with "deleteParameterButton" per row,
// the editor of an open row (ParameterEditForm).
class MultipleModbusSensorForm : public SensorTypeForm
{
    Q_OBJECT

public:
    static constexpr int maximumParameters = 255;

    const QList<ModbusParameter> &parameters() const { return m_parameters; }
    // Whether the stored settings were read whole (an empty text holds nothing to lose).
    bool storedSettingsReadCompletely() const { return m_readCompletely; }

    // Appends a new record, or tells in a dialog that there are 255 already.
    void addParameter();
    // Removes the record at that position, asking first when channels refer to it or to a later one.
    void deleteParameter(int index);
    // The editor's record in place of the one at that position.
    void saveParameter(int index, const ModbusParameter &parameter);

protected:
    MultipleModbusSensorForm(
        const DeviceSensor &sensor, ApplyCallback onApply, CancelCallback onCancel, QWidget *parent = nullptr);

    // Called by each form after its own keys: reads "parameters" (all of it or nothing), then adds the
    // notice, the parameter heading and the table below the form's fields.
    void readParametersAndBuild(SettingsJsonReader &settings, const QString &storedText);

    // What Apply writes for an interface field that is empty or does not read.
    static constexpr qint64 defaultWaitTime = 50;
    static constexpr qint64 defaultBaseAddress = 1;
    static constexpr qint64 defaultBufferTime = 250;
    static constexpr qint64 defaultPort = 502;

    // An interface field of digits only, at most `length` of them, never above `maximum` while typed
    // or when left (an unreadable text gives `unreadable`); nothing raises a small value.
    NumberField *interfaceField(const QString &objectName, int length, qint64 maximum, qint64 unreadable,
        const QString &hint, const QString &storedText);
    // The two fields both forms have, labelled and added to the form's fields.
    NumberField *addWaitTimeField(const QString &storedText);
    NumberField *addBaseAddressField(const QString &storedText);
    // A number field as written: its whole number, or the fallback when empty or unreadable.
    static qint64 fieldValue(const NumberField *field, qint64 fallback);
    // The "Warning" / "Uyarı" error dialog of Apply's checks.
    std::nullopt_t warn(const QString &message);

    // The form's own checks; each refuses through warn().
    virtual bool interfaceAccepted() = 0;
    // The form's own keys, between "channel_count" and "parameters".
    virtual void writeInterface(SettingsJsonWriter &settings) const = 0;

    std::optional<QString> settingsText() final;

private:
    void rebuildTable();
    QWidget *deleteButton(int index);
    // The channels of the held setup that read this sensor's record at `index` or a later one.
    QStringList channelsFrom(int index) const;

    int m_sensorId;
    QList<ModbusParameter> m_parameters;
    bool m_readCompletely = true;
    bool m_overwriteConfirmed = false;
    QWidget *m_tableHolder = nullptr;
    QIcon m_deleteIcon;
    QPointer<KorvalisResposiveTable> m_table;
};
