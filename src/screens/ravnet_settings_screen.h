#pragma once

#include "apimodels/ravnet_settings.h"
#include "components/titled_page.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class QPushButton;
class SwitchButton;

// How the connected logger forwards its data to the Ravnet server: whether it sends, the
// server's URL, port and post path, the station code and the security code. Read once after the
// first frame; "Apply" writes the six values back. The security code is a secret of the link: it
// is shown hidden until revealed.
class RavnetSettingsScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit RavnetSettingsScreen(QWidget *parent = nullptr);

    // The settings the controls describe now; none while the port is not a number from 1 to 65535.
    std::optional<RavnetSettings> editedSettings() const;

private:
    QCoro::Task<> getRavnetSettings();
    void showSettings(const RavnetSettings &settings);
    void editRavnetSettings();
    QCoro::Task<> sendRavnetSettings(RavnetSettings settings);

    SwitchButton *m_sendDataSwitch;
    QLineEdit *m_serverUrlController;
    QLineEdit *m_serverPortController;
    QLineEdit *m_postPathController;
    QLineEdit *m_stationCodeController;
    QLineEdit *m_securityCodeController;
    QPushButton *m_applyButton = nullptr;
};
