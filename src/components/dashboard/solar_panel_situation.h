#pragma once

#include "components/dashboard/status_line_card.h"

#include <optional>

class QLabel;

// The solar panel's card: the panel's voltage, an icon of its connection state and the state in
// words. No value stands for a device status that has not been read.
class SolarPanelSituation : public StatusLineCard
{
    Q_OBJECT

public:
    explicit SolarPanelSituation(ColorNotifire &notifier, QWidget *parent = nullptr);

    std::optional<bool> isConnected() const { return m_isConnected; }
    std::optional<double> voltage() const { return m_voltage; }

    void setConnected(std::optional<bool> isConnected);
    void setVoltage(std::optional<double> voltage);

protected:
    void rebuild() override;

private:
    std::optional<bool> m_isConnected;
    std::optional<double> m_voltage;

    QLabel *m_title;
    QLabel *m_voltageText;
};
