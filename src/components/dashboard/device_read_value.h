#pragma once

#include "components/dashboard/dashboard_card.h"

#include <optional>

class PercentRing;
class QLabel;

// A card with a heading and one percentage shown as a ring. A value outside 0..100 is not a
// percentage: the card shows it like a missing one (an empty ring and "0.0").
class DeviceReadValue : public DashboardCard
{
    Q_OBJECT

public:
    explicit DeviceReadValue(ColorNotifire &notifier, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    std::optional<double> value() const { return m_value; }

    void setLabel(const QString &label);
    void setValue(std::optional<double> value);

protected:
    void rebuild() override;

private:
    QString m_label;
    std::optional<double> m_value;

    QLabel *m_title;
    PercentRing *m_ring;
};
