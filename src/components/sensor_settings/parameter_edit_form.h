#pragma once

#include "apimodels/modbus_parameter.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class ChoiceDropdown;
class NumberField;
class ResponsiveRow;

// The editor of one read parameter of a Modbus sensor, the content of an expanded row of the form's
// parameter table. It opens with the row's ten values, corrects the numbers while they are typed and
// on Apply hands a complete new record to its host, which puts it in the row's place. It checks and
// refuses nothing: an empty number falls back to a fixed value, a dropdown left on "Please Make a
// Choice!" gives -1 (the function code 3), and a stored value that no entry carries is handed back.
//
// Controls: "slaveIdField", "registerAddressField", "quantityField", "dataTypeDropdown",
// "endianTypeDropdown", "timeoutField", "measurementCodeDropdown", "unitDropdown", "tryCountField",
// "functionCodeDropdown", "parameterApplyButton".
class ParameterEditForm : public QWidget
{
    Q_OBJECT

public:
    using SaveCallback = std::function<void(const ModbusParameter &parameter)>;

    // `parameter` is the record's row (ModbusParameter::toRow); its "index" is not used.
    ParameterEditForm(const QVariantMap &parameter, SaveCallback onSave, QWidget *parent = nullptr);

    // The record as Apply hands it on, from what the editor shows now.
    ModbusParameter parameter() const;
    // Hands the record to the host, once per press.
    void apply();

private:
    void addField(const QString &label, QWidget *control);

    SaveCallback m_onSave;
    NumberField *m_slaveId;
    NumberField *m_registerAddress;
    NumberField *m_quantity;
    ChoiceDropdown *m_dataType;
    ChoiceDropdown *m_endianType;
    NumberField *m_timeout;
    ChoiceDropdown *m_measurementCode;
    ChoiceDropdown *m_unit;
    NumberField *m_tryCount;
    ChoiceDropdown *m_functionCode;
    ResponsiveRow *m_fields;
};
