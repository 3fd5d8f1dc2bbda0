#pragma once

#include "apimodels/system_datetime.h"
#include "apimodels/system_settings_document.h"
#include "components/empty_screen_wrapper.h"
#include "components/korvalis_resposive_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>

class AdcRowEditor;
class DeviceClockRow;
class ExpansionSection;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class SwitchButton;

// The connected logger's system settings: output port modes, camera power and the camera list,
// the time zone, screen power saving, the panel cover input and the Modbus TCP server. The
// document is read once after the first frame; every edit stays on the screen until "Save" sends
// the whole document back. Opened without arguments for the logger of the connected-device holder.
class SystemSettingsScreen : public Empty_Screen_Wrapper
{
    Q_OBJECT

public:
    explicit SystemSettingsScreen(QWidget *parent = nullptr);

    // The most cameras the table shows, with a note below them when the list is longer. A station
    // powers a few cameras from its four outputs; every row is a few widgets and the table is made
    // again at each change, so a list that a broken peer makes long must not become as many.
    static constexpr int maximumCameraRows = 250;

    const SystemSettingsDocument &document() const { return m_document; }
    // The logger's clock as last read or set.
    const std::optional<SystemDatetime> &deviceDatetime() const { return m_deviceDatetime; }

    ExpansionSection *settingsSection() const { return m_settingsSection; }
    // "Advanced settings": the analog inputs and the UART ports.
    ExpansionSection *advancedSection() const { return m_advancedSection; }

private:
    QCoro::Task<> getSystemSettings();
    void saveSetting();
    QCoro::Task<> sendSettings();

    QCoro::Task<> readSystemDatetime();
    void syncPcClock();
    QCoro::Task<> sendPcClock();
    void showDeviceDatetime();

    // The present reading of the analog input as a decimal text, or the empty text when none
    // could be taken (the failure has been shown).
    QCoro::Task<QString> readFromDevice(int row);
    QCoro::Task<> takeSample(int row, QPointer<QLineEdit> field);

    void addCamera();
    void removeCamera(int index);
    void replaceCamera(int index, const Camera &camera);
    // Build the tables anew from the document, every row closed.
    void rebuildTables();
    void rebuildCameraTable();
    void rebuildAdcTable();
    void rebuildUartTable();
    // Puts a table of these options in place of the one before it, which goes once the event being
    // handled is over.
    void replaceTable(
        QVBoxLayout *host, QPointer<QWidget> &current, const QString &name, KorvalisResposiveTable::Options options);
    AdcRowEditor *adcEditor(int input, const QVariantMap &row);
    QWidget *uartEditor(int position, const QVariantMap &row);
    // Applies a change of the rows after the editor's own event: the rebuild removes the editor.
    void changeRows(std::function<void(SystemSettingsDocument &document)> change);
    // Puts the document's values into the controls.
    void showValues();
    void returnToDefault();
    void applyTheme();

    QWidget *buildSettingsContent();
    QWidget *buildAdvancedContent();

    SystemSettingsDocument m_document;
    std::optional<SystemDatetime> m_deviceDatetime;

    QPushButton *m_saveButton;
    ExpansionSection *m_settingsSection;
    ExpansionSection *m_advancedSection;
    std::array<QComboBox *, 4> m_outputPortCombos {};
    SwitchButton *m_cameraPowerSavingSwitch = nullptr;
    QComboBox *m_cameraPowerOutputCombo = nullptr;
    QLineEdit *m_cameraIdleTimeController = nullptr;
    QPushButton *m_addCameraButton = nullptr;
    QVBoxLayout *m_cameraTableLayout = nullptr;
    QPointer<QWidget> m_cameraTable;
    DeviceClockRow *m_clockRow = nullptr;
    QVBoxLayout *m_adcTableLayout = nullptr;
    QPointer<QWidget> m_adcTable;
    QVBoxLayout *m_uartTableLayout = nullptr;
    QPointer<QWidget> m_uartTable;
    QComboBox *m_timeZoneCombo = nullptr;
    SwitchButton *m_screenPowerSavingSwitch = nullptr;
    QComboBox *m_panelCoverInputCombo = nullptr;
    SwitchButton *m_modbusTcpServerSwitch = nullptr;
    QLineEdit *m_modbusPortController = nullptr;
    QLineEdit *m_modbusAddressController = nullptr;
    QPushButton *m_returnToDefaultButton = nullptr;
};
