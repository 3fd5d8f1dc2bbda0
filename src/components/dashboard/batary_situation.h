#pragma once

#include "components/dashboard/dashboard_card.h"

#include <optional>

class BasedBatteryIndicator;
class QLabel;

// A battery's card: its heading with the charge in whole percent, the battery gauge, and the
// voltage. Without a percentage the gauge shows a full green bar; without a voltage the card
// says the data could not be read.
class BatarySituation : public DashboardCard
{
    Q_OBJECT

public:
    explicit BatarySituation(ColorNotifire &notifier, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    std::optional<double> percent() const { return m_percent; }
    std::optional<double> voltage() const { return m_voltage; }

    void setLabel(const QString &label);
    void setPercent(std::optional<double> percent);
    void setVoltage(std::optional<double> voltage);

protected:
    void rebuild() override;

private:
    QString m_label;
    std::optional<double> m_percent;
    std::optional<double> m_voltage;

    QLabel *m_title;
    BasedBatteryIndicator *m_gauge;
    QLabel *m_voltageText;
};
