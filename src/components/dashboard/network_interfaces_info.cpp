#include "components/dashboard/network_interfaces_info.h"

#include "components/layout_items.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

NetworkInterfacesInfo::NetworkInterfacesInfo(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_entries(new QVBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    m_entries->setSpacing(0);
    layout->addLayout(m_entries);
    layout->addStretch();
    refresh();
}

void NetworkInterfacesInfo::setInterfaces(const std::optional<QList<NetworkInterface>> &interfaces)
{
    m_interfaces = interfaces;
    refresh();
}

void NetworkInterfacesInfo::rebuild()
{
    deleteLayoutItems(m_entries);
    if (!m_interfaces) {
        QLabel *unread = makeText(14);
        unread->setObjectName(QStringLiteral("unreadText"));
        unread->setText(trEn(QStringLiteral("Veri Okunamadı"), QStringLiteral("Unread Data")));
        setTextColor(unread);
        m_entries->addWidget(unread);
        return;
    }
    for (const NetworkInterface &entry : *m_interfaces) {
        QLabel *name = makeText(20, true);
        name->setObjectName(QStringLiteral("interfaceName"));
        name->setText(entry.name);
        QLabel *address = makeText(18);
        address->setObjectName(QStringLiteral("interfaceAddress"));
        address->setText(QStringLiteral("IP: ") + entry.address);
        address->setTextInteractionFlags(Qt::TextSelectableByMouse);
        for (QLabel *label : { name, address }) {
            setTextColor(label);
            m_entries->addWidget(label);
        }
        m_entries->addSpacing(8);
    }
}
