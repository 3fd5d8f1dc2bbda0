/*
 * Builds the editor of one Modbus read parameter from a row map. Each of the ten values is read
 * from the row, falling back to a fresh record's value. It is then shown in a number field or a
 * dropdown and laid out in a responsive row. parameter() reads the controls back into a new
 * ModbusParameter, and apply() hands it to the save callback. The number fields keep their text in
 * range while typed, and the timeout and try count are held in range again when left.
 */
#include "components/sensor_settings/parameter_edit_form.h"

#include "components/choice_dropdown.h"
#include "components/input_decoration.h"
#include "components/number_field.h"
#include "components/responsive_row.h"
#include "components/row_form_buttons.h"
#include "components/sensor_settings/sensor_type_form.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "constants/sensor_form_options.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

// The last numbers offered in the measurement code and unit dropdowns; range() makes the inclusive
// lists 0..38 and 0..52 from them.
constexpr int lastMeasurementCode = 38;
constexpr int lastMeasurementUnit = 52;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// A missing key, or a value toLongLong cannot convert, gives the fallback; for example, a row
// without "quantity" opens with fresh.quantity.
qint64 rowValue(const QVariantMap &row, const char *key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = row.value(QString::fromLatin1(key)).toLongLong(&ok);
    return ok ? value : fallback;
}

NumberField *numberField(const char *objectName, const NumberFieldRule &rule, const QString &hint, qint64 value)
{
    auto *field = new NumberField(rule);
    field->setObjectName(QString::fromLatin1(objectName));
    getDefaultTextFieldDecoration(theme().secondaryText(), hint).apply(field);
    field->setText(QString::number(value));
    return field;
}

ChoiceDropdown *dropdown(const char *objectName, const QList<ChoiceDropdown::Choice> &choices, qint64 value)
{
    auto *box = new ChoiceDropdown;
    box->setObjectName(QString::fromLatin1(objectName));
    // The please-make-a-choice entry always comes first, ahead of the numbered entries.
    box->setChoices(QList<ChoiceDropdown::Choice> { ChoiceDropdown::pleaseMakeAChoice() } + choices);
    // The entries carry ints; a stored number beyond them is kept as it is and shows no entry.
    box->setValue(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
            ? QVariant(int(value))
            : QVariant(qlonglong(value)));
    return box;
}

// Inclusive at both ends; when first is greater than last, the list is empty.
QList<int> range(int first, int last)
{
    QList<int> numbers;
    for (int number = first; number <= last; ++number) {
        numbers.append(number);
    }
    return numbers;
}

// A whole number of a field, or the fallback for an empty or unreadable text.
qint64 fieldValue(const NumberField *field, qint64 fallback)
{
    return parseInteger(field->text()).value_or(fallback);
}

} // namespace

ParameterEditForm::ParameterEditForm(const QVariantMap &parameter, SaveCallback onSave, QWidget *parent)
    : QWidget(parent)
    , m_onSave(std::move(onSave))
    , m_fields(new ResponsiveRow)
{
    setObjectName(QStringLiteral("parameterEditForm"));
    // A row from the host holds all ten values; one that lacks some opens with a new record's.
    const ModbusParameter fresh;

    const QString registerAddress = text("Register Adresi", "Register Address");
    const QString quantity = text("Miktar", "Quantity");
    // Slave ID: at most three digits, held within 0..255 while typed.
    m_slaveId = numberField("slaveIdField", NumberFieldRule::digitsOnly(3).clampWhileTyping(0, 255, 0),
        QStringLiteral("Slave ID (0-255)"), rowValue(parameter, "slave_id", fresh.slaveId));
    m_registerAddress = numberField("registerAddressField",
        NumberFieldRule::digitsOnly(5).clampWhileTyping(0, 65535, 0), registerAddress + QStringLiteral(" (0-65535)"),
        rowValue(parameter, "register_address", fresh.registerAddress));
    m_quantity = numberField("quantityField", NumberFieldRule::digitsOnly(5).clampWhileTyping(1, 65535, 1),
        quantity + QStringLiteral(" (1-65535)"), rowValue(parameter, "quantity", fresh.quantity));
    m_dataType = dropdown("dataTypeDropdown", ChoiceDropdown::numberedChoices(MultipleModbusSerialDataType()),
        rowValue(parameter, "data_type", fresh.dataType));
    m_endianType = dropdown("endianTypeDropdown", ChoiceDropdown::numberedChoices(MultipleModbusSerialEndianType()),
        rowValue(parameter, "endian_type", fresh.endianType));
    // The lower limit of 250 only when the field is left: smaller values stand while typing.
    m_timeout = numberField("timeoutField",
        NumberFieldRule::digitsOnly(5)
            .clampWhileTyping(NumberFieldRule::noMinimum, 65535, 1000)
            .clampOnLeaving(250, 65535)
            .caretToEndAfterEveryEdit(),
        QStringLiteral("min: 250, max: 65535"), rowValue(parameter, "timeout_milliseconds", fresh.timeoutMilliseconds));
    m_measurementCode = dropdown("measurementCodeDropdown",
        ChoiceDropdown::numberedChoices(range(0, lastMeasurementCode), MeasurementManager::measurementCodeNames()),
        rowValue(parameter, "measurement_code_id", fresh.measurementCodeId));
    // Every unit whatever the code: the parameter's value may be anything the slave measures.
    m_unit = dropdown("unitDropdown",
        ChoiceDropdown::numberedChoices(range(0, lastMeasurementUnit), measurementUnitNames()),
        rowValue(parameter, "unit_id", fresh.unitId));
    // One digit, held within 1..9 both while typed and again when the field is left.
    m_tryCount = numberField("tryCountField",
        NumberFieldRule::digitsOnly(1).clampWhileTyping(1, 9, 1).clampOnLeaving(1, 9).caretToEndAfterEveryEdit(),
        QStringLiteral("min: 1, max: 9"), rowValue(parameter, "try_count", fresh.tryCount));
    // The fallback is the class constant rather than the fresh record's member, the same value
    // parameter() gives for the leading choice.
    m_functionCode = dropdown("functionCodeDropdown", ChoiceDropdown::numberedChoices(modbusFunctionCodesNames()),
        rowValue(parameter, "function_code", ModbusParameter::defaultFunctionCode));

    // The fields sit in a vertical layout above a button line, where a stretch pushes the Apply
    // button to the right.
    auto *layout = new QVBoxLayout(this);
    // The row or card around the editor gives the room at its sides.
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(12);
    m_fields->setSpacing(12);
    m_fields->setHorizontalSpacing(12);
    addField(QStringLiteral("Slave ID"), m_slaveId);
    addField(registerAddress, m_registerAddress);
    addField(quantity, m_quantity);
    addField(text("Veri Tipi", "Data Type"), m_dataType);
    addField(text("Endian Tipi", "Endian Type"), m_endianType);
    addField(text("Zaman Aşımı Milisaniye", "Timeout Milliseconds"), m_timeout);
    addField(text("Kanal Ölçüm Tipi", "Channel Measurement Type"), m_measurementCode);
    addField(text("Birim", "Unit"), m_unit);
    addField(text("Deneme Miktarı", "Try Count"), m_tryCount);
    addField(text("Fonksiyon", "Function"), m_functionCode);
    layout->addLayout(m_fields);

    QPushButton *applyButton = RowFormButtons::applyButton(QStringLiteral("parameterApplyButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(applyButton);
    layout->addLayout(buttons);

    // Its colours are those of the sensor form around it.
    connect(applyButton, &QPushButton::clicked, this, &ParameterEditForm::apply);
}

// Builds a new record from what the controls show now; the fallbacks apply only to an empty or
// unreadable text, so a cleared quantity gives 10 and a cleared timeout 1000.
ModbusParameter ParameterEditForm::parameter() const
{
    ModbusParameter parameter;
    parameter.slaveId = fieldValue(m_slaveId, 0);
    parameter.registerAddress = fieldValue(m_registerAddress, 0);
    parameter.quantity = fieldValue(m_quantity, 10);
    parameter.timeoutMilliseconds = fieldValue(m_timeout, 1000);
    parameter.tryCount = fieldValue(m_tryCount, 1);
    // Dropdown values are taken as they stand, so a stored number no entry carries, or -1 from the
    // leading choice, is handed on unchanged.
    parameter.dataType = m_dataType->value().toLongLong();
    parameter.endianType = m_endianType->value().toLongLong();
    parameter.measurementCodeId = m_measurementCode->value().toLongLong();
    parameter.unitId = m_unit->value().toLongLong();
    const qint64 function = m_functionCode->value().toLongLong();
    // Only the function code maps -1 to a value: with the leading choice, defaultFunctionCode is
    // written instead.
    parameter.functionCode = function == -1 ? ModbusParameter::defaultFunctionCode : function;
    return parameter;
}

void ParameterEditForm::apply()
{
    // With an empty callback Apply does nothing; each press builds and hands on a fresh record.
    if (m_onSave) {
        m_onSave(parameter());
    }
}

void ParameterEditForm::addField(const QString &label, QWidget *control)
{
    // Three to a line from 768 up, one a line below.
    m_fields->addWidget(SensorTypeForm::labelledField(label, control), { .xs = 12, .md = 4 });
}
