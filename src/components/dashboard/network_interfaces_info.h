#pragma once

#include "apimodels/network_interface.h"
#include "components/dashboard/dashboard_card.h"

#include <QList>

#include <optional>

class QVBoxLayout;

// The logger's network interfaces, each with its address, the first maximumListEntries of them.
// Without a list (no device status yet) it says the data could not be read; an empty list leaves
// the card empty.
class NetworkInterfacesInfo : public DashboardCard
{
    Q_OBJECT

public:
    explicit NetworkInterfacesInfo(ColorNotifire &notifier, QWidget *parent = nullptr);

    std::optional<QList<NetworkInterface>> interfaces() const { return m_interfaces; }
    void setInterfaces(const std::optional<QList<NetworkInterface>> &interfaces);

protected:
    void rebuild() override;

private:
    std::optional<QList<NetworkInterface>> m_interfaces;
    QVBoxLayout *m_layout;
    // The entries, made anew at each rebuild.
    QWidget *m_entries;
};
