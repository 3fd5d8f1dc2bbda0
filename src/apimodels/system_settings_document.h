#pragma once

#include "apimodels/adc_setting.h"
#include "apimodels/system_setting.h"
#include "apimodels/system_settings_response.h"
#include "apimodels/uart_setting.h"
#include "common/result.h"
#include "models/camera.h"

#include <QList>
#include <QString>
#include <QStringList>

// The sixteen values of the logger's system settings document that the system settings screen
// edits, with their defaults, read from the document's pairs and written back as the body of a save.
// Keys are matched exactly; a value that does not fit its key's format leaves the value as it was.
class SystemSettingsDocument
{
public:
    static constexpr int adcInputCount = 6;
    static constexpr int uartPortCount = 4;

    // Output port modes: 0 off, 1 digital output, 2 analog output.
    int outputPort1Type = 0;
    int outputPort2Type = 0;
    int outputPort3Type = 0;
    int outputPort4Type = 1;
    // 0..3: digital output 1..4 powers the cameras.
    int cameraPowerOutputIndex = 3;
    // Seconds, as typed; a save needs a whole number of at least 120.
    QString cameraIdleTime = QStringLiteral("300");
    bool cameraPowerSavingEnabled = true;
    // A zone id; one the time-zone table lacks is kept and written back as it came.
    QString selectedTimeZone = QStringLiteral("Europe/Istanbul");
    bool screenPowerSavingEnabled = true;
    // 0..5: digital input 1..6 is the panel cover switch.
    int panelCoverInputIndex = 5;
    bool modbusTcpServerEnabled = false;
    // As typed; a save needs whole numbers.
    QString modbusPort = QStringLiteral("502");
    QString modbusAddress = QStringLiteral("1");

    // The analog input values as read, six each, input 1 first.
    QList<int> adcMinRawValues { 6490, 6490, 6490, 6490, 0, 0 };
    QList<int> adcMaxRawValues { 32453, 32453, 32453, 32453, 32768, 32768 };
    QList<int> adcRippleSampleCounts { 0, 0, 0, 0, 0, 0 };
    QList<int> adcRippleOffsets { 10, 10, 10, 10, 10, 10 };

    // The UART ports as read from the document, in document order.
    QList<UartSetting> deviceUartSettings;
    QList<Camera> cameras;

    // The rows the screen edits and saves, built by buildRows() once the document is read;
    // oldAdcSettings is the copy as read.
    QList<AdcSetting> adcSettings;
    QList<AdcSetting> oldAdcSettings;
    QList<UartSetting> uartSettings;

    // "ADC-1" to "ADC-6".
    static QStringList adcNames();
    // RS232_1, RS485_1, RS485_2 and the LoRa UART, each 8N1 without flow control.
    static QList<UartSetting> defaultUartSettings();

    // Takes the pairs in order; a later pair of a key replaces an earlier one, except that UART
    // ports and cameras are appended. A UART port whose six fields are not all whole numbers
    // fails: what was taken before it stays.
    Result<void> apply(const QList<SystemSetting> &settings);

    // Builds the analog input rows from the values read, and the UART rows: the ports read, with
    // any missing of four completed from the defaults of the ports not read, or the four defaults.
    void buildRows();

    // The analog input row at that position as it stands when nothing was read from the logger.
    static AdcSetting defaultAdcSetting(int input);

    // The row edits of the advanced section; each does nothing for a position the rows lack.
    // The calibration values of the row become those of `edited`; its label and index stay.
    void applyAdcRow(int input, const AdcSetting &edited);
    void restoreDefaultAdcRow(int input);
    // The values as read from the logger, whatever was applied since.
    void restoreOldAdcRow(int input);
    // The serial parameters of the row become those of `edited`. The port id stays the one the
    // row was read with: the logger may list its ports in another order than the defaults.
    void applyUartRow(int position, const UartSetting &edited);
    // The defaults of the row's own port; a port without defaults takes those of its position.
    void restoreDefaultUartRow(int position);

    // The section "Settings" back to its defaults. Cameras, analog inputs and UART ports keep
    // their values: they have their own controls.
    void returnToDefault();

    // The warning for a value a save cannot send (idle time, Modbus port and address), or none.
    std::optional<QString> saveWarning() const;

    // The sixteen pairs in their fixed order, the camera list last. Fails, sending nothing, while
    // fewer than six analog input rows or four UART rows are held.
    Result<SystemSettingsResponse> toResponse() const;

    static QString missingRowsText();

private:
    Result<void> applyOne(const SystemSetting &setting);
    void applyOutputPorts(const QString &value);
    Result<void> applyUartParameters(const QString &value);
};
