/*
 * Reads the logger's system settings pairs into typed fields, lets the screen edit them, and
 * writes them back as the body of a save. apply() passes each pair to applyOne, which routes it by
 * key to a small parser; each parser keeps the current value when the text does not fit.
 * buildRows() must run next to turn the ADC lists and UART ports that were read into editable
 * rows. The row edit and restore methods work on those rows, and toResponse() refuses to send
 * until the rows exist. saveWarning() checks the typed texts that toResponse passes through
 * unchecked.
 */
#include "apimodels/system_settings_document.h"

#include "extension/number_text.h"
#include "l10n/app_localizations.h"

#include <algorithm>
#include <limits>

namespace {

// The smallest camera idle time saveWarning accepts: 119 is refused and 120 passes.
constexpr qint64 lowestIdleSeconds = 120;

// The keys are compared exactly in applyOne, and toResponse emits them in this same order.
constexpr QLatin1String outputPortsKey("EXP_BOARD_OUTPUT_PORT_SETTINGS");
constexpr QLatin1String cameraPowerOutputKey("IP_CAM_PWR_DIGITAL_OUTPUT_INDEX");
constexpr QLatin1String cameraIdleTimeKey("IP_CAM_TIMEOUT_SEC");
constexpr QLatin1String cameraPowerSavingKey("IP_CAM_PWR_SAVING_MODE_ENABLED");
constexpr QLatin1String timeZoneKey("DATETIME_TIMEZONE_ID");
constexpr QLatin1String screenPowerSavingKey("SCREEN_PWR_SAVING_MODE_ENABLED");
constexpr QLatin1String panelCoverInputKey("PANEL_CVR_DIGITAL_INPUT_INDEX");
constexpr QLatin1String modbusEnabledKey("SS_MODBUS_TCP_SERVER_ENABLED");
constexpr QLatin1String modbusPortKey("SS_MODBUS_TCP_SERVER_PORT");
constexpr QLatin1String modbusAddressKey("SS_MODBUS_TCP_SERVER_ADDRESS");
constexpr QLatin1String adcMinKey("EXP_BOARD_ANALOG_INPUT_MIN_ADC_RAW_VALUES");
constexpr QLatin1String adcMaxKey("EXP_BOARD_ANALOG_INPUT_MAX_ADC_RAW_VALUES");
constexpr QLatin1String adcSampleCountKey("EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_SAMPLE_COUNT");
constexpr QLatin1String adcOffsetKey("EXP_BOARD_ANALOG_INPUT_ADC_RIPPLE_FILTER_OFFSETS");
constexpr QLatin1String uartKey("EXP_BOARD_UART_PARAMETERS");

// Commas separate numbers inside a value, and double bars separate the UART ports, as in
// "1,115200,8,1,1,0||2,19200,8,1,1,0||...".
constexpr QLatin1String listSeparator(",");
constexpr QLatin1String groupSeparator("||");

// The range is checked on the qint64 before the cast, so a huge value is refused rather than
// truncated. For example, "4" with range 0..3 gives nothing.
std::optional<int> integerIn(const QString &text, int lowest, int highest)
{
    const std::optional<qint64> value = parseInteger(text);
    if (!value || *value < lowest || *value > highest) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// With highest 3, "3" sets the target, while "-1" or "x" leave it as it was.
void takeIndex(int &target, const QString &value, int highest)
{
    if (const std::optional<int> index = integerIn(value, 0, highest)) {
        target = *index;
    }
}

// A text field keeps the value exactly as written when it is a whole number of any size.
void takeNumberText(QString &target, const QString &value)
{
    if (parseInteger(value)) {
        // The text itself is stored, not a reformatted number.
        target = value;
    }
}

// Only the number 1 turns a switch on. Any other whole number, such as 0 or 2, turns it off, and
// text that is not a number leaves it as it was.
void takeSwitch(bool &target, const QString &value)
{
    if (const std::optional<qint64> number = parseInteger(value)) {
        target = *number == 1;
    }
}

// Six whole numbers within the range, or nothing taken: a list with a value out of range would
// otherwise be shorter than the six inputs it describes.
void takeAdcList(QList<int> &target, const QString &value, int highest)
{
    const QStringList items = value.split(listSeparator);
    // A value with five or seven items, such as "1,2,3,4,5", is ignored as a whole.
    if (items.size() != SystemSettingsDocument::adcInputCount) {
        return;
    }
    QList<int> values;
    for (const QString &item : items) {
        const std::optional<int> number = integerIn(item, 0, highest);
        if (!number) {
            return;
        }
        values.append(*number);
    }
    // The target is assigned only after every item has passed, so a failure partway through leaves
    // the old list intact.
    target = values;
}

// The inverse of the split in takeAdcList: {1, 0, 2} becomes "1,0,2".
QString joined(const QList<int> &values)
{
    QStringList texts;
    for (int value : values) {
        texts.append(QString::number(value));
    }
    return texts.join(listSeparator);
}

// takeSwitch reads "1" back as on and "0" as off.
QString switchText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// This list must hold adcInputCount names, because buildRows indexes it with at() up to input 5.
QStringList SystemSettingsDocument::adcNames()
{
    return { QStringLiteral("ADC-1"), QStringLiteral("ADC-2"), QStringLiteral("ADC-3"), QStringLiteral("ADC-4"),
        QStringLiteral("ADC-5"), QStringLiteral("ADC-6") };
}

// buildRows and restoreDefaultUartRow match rows to these entries by id (1, 2, 3, 6), not by
// position.
QList<UartSetting> SystemSettingsDocument::defaultUartSettings()
{
    return {
        { .id = 1, .baudrate = 115200, .wordLength = 8, .parity = 1, .stopBits = 1, .flowControl = 0 },
        { .id = 2, .baudrate = 19200, .wordLength = 8, .parity = 1, .stopBits = 1, .flowControl = 0 },
        { .id = 3, .baudrate = 9600, .wordLength = 8, .parity = 1, .stopBits = 1, .flowControl = 0 },
        { .id = 6, .baudrate = 115200, .wordLength = 8, .parity = 1, .stopBits = 1, .flowControl = 0 },
    };
}

Result<void> SystemSettingsDocument::apply(const QList<SystemSetting> &settings)
{
    // Stops at the first pair that fails. Pairs before it have already changed the fields, and
    // pairs after it are not read.
    for (const SystemSetting &setting : settings) {
        if (Result<void> taken = applyOne(setting); !taken) {
            return taken;
        }
    }
    return {};
}

Result<void> SystemSettingsDocument::applyOne(const SystemSetting &setting)
{
    const QString &key = setting.key;
    const QString &value = setting.value;
    // An unknown key falls through every branch and is ignored without error. Only the UART branch
    // can fail.
    if (key == outputPortsKey) {
        applyOutputPorts(value);
    } else if (key == cameraPowerOutputKey) {
        takeIndex(cameraPowerOutputIndex, value, 3);
    } else if (key == cameraIdleTimeKey) {
        takeNumberText(cameraIdleTime, value);
    } else if (key == cameraPowerSavingKey) {
        takeSwitch(cameraPowerSavingEnabled, value);
    } else if (key == timeZoneKey) {
        // An empty zone leaves the current one, so the default stays when the logger sends none.
        if (!value.isEmpty()) {
            selectedTimeZone = value;
        }
    } else if (key == screenPowerSavingKey) {
        takeSwitch(screenPowerSavingEnabled, value);
    } else if (key == panelCoverInputKey) {
        takeIndex(panelCoverInputIndex, value, 5);
    } else if (key == modbusEnabledKey) {
        takeSwitch(modbusTcpServerEnabled, value);
    } else if (key == modbusPortKey) {
        takeNumberText(modbusPort, value);
    } else if (key == modbusAddressKey) {
        takeNumberText(modbusAddress, value);
    } else if (key == adcMinKey) {
        takeAdcList(adcMinRawValues, value, 65535);
    } else if (key == adcMaxKey) {
        takeAdcList(adcMaxRawValues, value, 65535);
    } else if (key == adcSampleCountKey) {
        takeAdcList(adcRippleSampleCounts, value, 30);
    } else if (key == adcOffsetKey) {
        takeAdcList(adcRippleOffsets, value, 255);
    } else if (key == uartKey) {
        // Returned directly so that a UART read failure stops apply().
        return applyUartParameters(value);
    } else if (key == Camera::settingKey()) {
        // The cameras of each such pair are added to those already held.
        cameras.append(Camera::listFromValue(value));
    }
    return {};
}

void SystemSettingsDocument::applyOutputPorts(const QString &value)
{
    // Needs exactly four items, and each item is checked on its own. In "1,5,2,0" the 5 is above
    // mode 2, so port 2 keeps its value while ports 1, 3 and 4 take 1, 2 and 0.
    const QStringList items = value.split(listSeparator);
    if (items.size() != 4) {
        return;
    }
    // Pointers to the four fields let one loop address them by position.
    int *ports[] = { &outputPort1Type, &outputPort2Type, &outputPort3Type, &outputPort4Type };
    for (int port = 0; port < 4; ++port) {
        takeIndex(*ports[port], items.at(port), 2);
    }
}

Result<void> SystemSettingsDocument::applyUartParameters(const QString &value)
{
    // A value with other than four groups is ignored without error and leaves deviceUartSettings
    // as it was.
    const QStringList groups = value.split(groupSeparator);
    if (groups.size() != uartPortCount) {
        return {};
    }
    for (const QString &group : groups) {
        const QStringList fields = group.split(listSeparator);
        // A group without six fields is skipped, while the groups before and after it are still
        // taken. buildRows later completes the missing port.
        if (fields.size() != 6) {
            continue;
        }
        int numbers[6] = {};
        for (int field = 0; field < 6; ++field) {
            const std::optional<qint64> number = parseInteger(fields.at(field));
            // A field that is not a number, or one outside the int range, fails the whole read.
            // Ports appended from earlier groups of this value stay.
            if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
                return failure(trEn(
                    QStringLiteral("UART ayarları okunamadı"), QStringLiteral("The UART settings could not be read")));
            }
            numbers[field] = static_cast<int>(*number);
        }
        // The field order is id, baud rate, word length, parity, stop bits and flow control, the
        // same order toResponse writes back.
        deviceUartSettings.append({ .id = numbers[0],
            .baudrate = numbers[1],
            .wordLength = numbers[2],
            .parity = numbers[3],
            .stopBits = numbers[4],
            .flowControl = numbers[5] });
    }
    return {};
}

void SystemSettingsDocument::buildRows()
{
    // The lists hold six values after any load; one made shorter by hand gives the defaults.
    const SystemSettingsDocument defaults;
    const QStringList names = adcNames();
    QList<AdcSetting> rows;
    for (int input = 0; input < adcInputCount; ++input) {
        rows.append({ .index = input,
            .nameAdcValue = names.at(input),
            .minAdcRawValue = adcMinRawValues.value(input, defaults.adcMinRawValues.at(input)),
            .maxAdcRawValue = adcMaxRawValues.value(input, defaults.adcMaxRawValues.at(input)),
            .rippleFilterSampleCount = adcRippleSampleCounts.value(input, defaults.adcRippleSampleCounts.at(input)),
            .rippleFilterOffset = adcRippleOffsets.value(input, defaults.adcRippleOffsets.at(input)) });
    }
    // Both copies start equal. No row edit touches oldAdcSettings, so restoreOldAdcRow can always
    // return to the values as read.
    adcSettings = rows;
    oldAdcSettings = rows;

    uartSettings = deviceUartSettings;
    // A port whose group was unreadable (or all of them) takes the defaults of a port not read,
    // so that the other settings can still be saved.
    for (const UartSetting &port : defaultUartSettings()) {
        // Stops once four rows are held. With three ports read, only one default is added; with
        // more than four read, none are added and the extra rows stay.
        if (uartSettings.size() >= uartPortCount) {
            break;
        }
        // Defaults are matched by id. If ports 1, 2 and 6 were read, port 3 is appended after them
        // and the loop then stops.
        const bool read = std::any_of(uartSettings.cbegin(), uartSettings.cend(),
            [&port](const UartSetting &held) { return held.id == port.id; });
        if (!read) {
            uartSettings.append(port);
        }
    }
}

// Takes its values from a freshly built document. An input outside 0..5 gets zero values and an
// empty name, because QList::value returns a default-constructed item there.
AdcSetting SystemSettingsDocument::defaultAdcSetting(int input)
{
    const SystemSettingsDocument defaults;
    return { .index = input,
        .nameAdcValue = adcNames().value(input),
        .minAdcRawValue = defaults.adcMinRawValues.value(input),
        .maxAdcRawValue = defaults.adcMaxRawValues.value(input),
        .rippleFilterSampleCount = defaults.adcRippleSampleCounts.value(input),
        .rippleFilterOffset = defaults.adcRippleOffsets.value(input) };
}

namespace {

// Copies only the four calibration numbers; the row's index and name are kept.
void takeCalibration(AdcSetting &row, const AdcSetting &values)
{
    row.minAdcRawValue = values.minAdcRawValue;
    row.maxAdcRawValue = values.maxAdcRawValue;
    row.rippleFilterOffset = values.rippleFilterOffset;
    row.rippleFilterSampleCount = values.rippleFilterSampleCount;
}

} // namespace

void SystemSettingsDocument::applyAdcRow(int input, const AdcSetting &edited)
{
    if (input >= 0 && input < adcSettings.size()) {
        takeCalibration(adcSettings[input], edited);
    }
}

void SystemSettingsDocument::restoreDefaultAdcRow(int input)
{
    if (input >= 0 && input < adcSettings.size()) {
        takeCalibration(adcSettings[input], defaultAdcSetting(input));
    }
}

void SystemSettingsDocument::restoreOldAdcRow(int input)
{
    if (input >= 0 && input < adcSettings.size() && input < oldAdcSettings.size()) {
        takeCalibration(adcSettings[input], oldAdcSettings.at(input));
    }
}

void SystemSettingsDocument::applyUartRow(int position, const UartSetting &edited)
{
    if (position < 0 || position >= uartSettings.size()) {
        return;
    }
    UartSetting &row = uartSettings[position];
    // The id is saved before clone() and put back after it, so the row keeps the id it was read
    // with whatever clone copies.
    const int id = row.id;
    row.clone(edited);
    row.id = id;
}

void SystemSettingsDocument::restoreDefaultUartRow(int position)
{
    if (position < 0 || position >= uartSettings.size()) {
        return;
    }
    const QList<UartSetting> defaults = defaultUartSettings();
    UartSetting &row = uartSettings[position];
    // Looks up the row's defaults by id first, so a row read as port 3 at position 0 takes the
    // port-3 defaults (9600 baud). Only an id missing from the defaults falls back to the default
    // at the same position. At position 4 or beyond there is no such default, and the row is left
    // unchanged.
    const auto own = std::find_if(
        defaults.cbegin(), defaults.cend(), [&row](const UartSetting &port) { return port.id == row.id; });
    if (own != defaults.cend()) {
        row.clone(*own);
    } else if (position < defaults.size()) {
        row.clone(defaults.at(position));
    }
}

void SystemSettingsDocument::returnToDefault()
{
    // Each field is copied from a freshly constructed document, so the defaults are defined only
    // in the class initializers.
    const SystemSettingsDocument defaults;
    outputPort1Type = defaults.outputPort1Type;
    outputPort2Type = defaults.outputPort2Type;
    outputPort3Type = defaults.outputPort3Type;
    outputPort4Type = defaults.outputPort4Type;
    cameraPowerOutputIndex = defaults.cameraPowerOutputIndex;
    cameraIdleTime = defaults.cameraIdleTime;
    cameraPowerSavingEnabled = defaults.cameraPowerSavingEnabled;
    selectedTimeZone = defaults.selectedTimeZone;
    screenPowerSavingEnabled = defaults.screenPowerSavingEnabled;
    panelCoverInputIndex = defaults.panelCoverInputIndex;
    modbusTcpServerEnabled = defaults.modbusTcpServerEnabled;
    modbusPort = defaults.modbusPort;
    modbusAddress = defaults.modbusAddress;
}

std::optional<QString> SystemSettingsDocument::saveWarning() const
{
    // Checks run in a fixed order and only the first problem is reported: an idle time of "abc"
    // hides a missing Modbus port. "119" gives the at-least-120 warning, and "120" passes.
    const std::optional<qint64> idle = parseInteger(cameraIdleTime);
    if (!idle) {
        return trEn(QStringLiteral("Lütfen kameranın boşta açık kalma\nsüresi için  sayı giriniz (en az 120)"),
            QStringLiteral("Please enter a number for the idle time of the camera (at least 120)"));
    }
    if (*idle < lowestIdleSeconds) {
        return trEn(QStringLiteral("Kameranın boşta açık kalma süresi\nen az 120 saniye olması gerekmektedir"),
            QStringLiteral("The idle time of the camera must be at least 120 seconds"));
    }
    if (!parseInteger(modbusPort)) {
        return trEn(QStringLiteral("Lütfen Modbus için port numarası giriniz"),
            QStringLiteral("Please enter port number for Modbus"));
    }
    if (!parseInteger(modbusAddress)) {
        return trEn(QStringLiteral("Lütfen Modbus için adress numarası giriniz"),
            QStringLiteral("Please enter the address number for Modbus"));
    }
    return std::nullopt;
}

Result<SystemSettingsResponse> SystemSettingsDocument::toResponse() const
{
    // Checked before anything is built. If buildRows has not been called, both lists are empty and
    // the call fails with missingRowsText.
    if (adcSettings.size() < adcInputCount || uartSettings.size() < uartPortCount) {
        return failure(missingRowsText());
    }
    QList<int> minimums;
    QList<int> maximums;
    QList<int> sampleCounts;
    QList<int> offsets;
    // Only the first six rows and the first four ports are sent, so extra UART rows kept by
    // buildRows are dropped here.
    for (const AdcSetting &row : adcSettings.first(adcInputCount)) {
        minimums.append(row.minAdcRawValue);
        maximums.append(row.maxAdcRawValue);
        sampleCounts.append(row.rippleFilterSampleCount);
        offsets.append(row.rippleFilterOffset);
    }
    QStringList uartGroups;
    for (const UartSetting &port : uartSettings.first(uartPortCount)) {
        // Each port becomes six comma-separated numbers; the first default, for example, gives
        // "1,115200,8,1,1,0".
        uartGroups.append(
            joined({ port.id, port.baudrate, port.wordLength, port.parity, port.stopBits, port.flowControl }));
    }
    // The idle time and the Modbus texts go out exactly as typed. This method does not check them;
    // saveWarning does.
    return SystemSettingsResponse::fromSystemSettings({
        { outputPortsKey, joined({ outputPort1Type, outputPort2Type, outputPort3Type, outputPort4Type }) },
        { cameraPowerOutputKey, QString::number(cameraPowerOutputIndex) },
        { cameraIdleTimeKey, cameraIdleTime },
        { cameraPowerSavingKey, switchText(cameraPowerSavingEnabled) },
        { timeZoneKey, selectedTimeZone },
        { screenPowerSavingKey, switchText(screenPowerSavingEnabled) },
        { panelCoverInputKey, QString::number(panelCoverInputIndex) },
        { modbusEnabledKey, switchText(modbusTcpServerEnabled) },
        { modbusPortKey, modbusPort },
        { modbusAddressKey, modbusAddress },
        { adcMinKey, joined(minimums) },
        { adcMaxKey, joined(maximums) },
        { adcSampleCountKey, joined(sampleCounts) },
        { adcOffsetKey, joined(offsets) },
        { uartKey, uartGroups.join(groupSeparator) },
        { Camera::settingKey(), Camera::listToValue(cameras) },
    });
}

QString SystemSettingsDocument::missingRowsText()
{
    return trEn(QStringLiteral("Analog giriş ve UART ayarları cihazdan okunamadığı için ayarlar kaydedilemez. "
                               "Ekranı kapatıp yeniden açın."),
        QStringLiteral("The settings cannot be saved because the analog input and UART settings could not be "
                       "read from the device. Close the screen and open it again."));
}
