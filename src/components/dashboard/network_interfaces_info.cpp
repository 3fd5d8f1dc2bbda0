/*
 * Lists network interfaces in a card whose entries are rebuilt as a whole. rebuild() builds a
 * fresh widget holding either an unread-data line, or a name and an address for each of the first
 * maximumListEntries interfaces. When the list is longer, a limit note is added. The new widget
 * then takes the place of m_entries in the outer layout.
 */
#include "components/dashboard/network_interfaces_info.h"

#include "components/layout_items.h"
#include "components/plain_label.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

NetworkInterfacesInfo::NetworkInterfacesInfo(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_layout(new QVBoxLayout(this))
    , m_entries(new QWidget)
{
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->addWidget(m_entries);
    m_layout->addStretch();
    refresh();
}

void NetworkInterfacesInfo::setInterfaces(const std::optional<QList<NetworkInterface>> &interfaces)
{
    m_interfaces = interfaces;
    refresh();
}

void NetworkInterfacesInfo::rebuild()
{
    // The number of entries can change between calls, so the whole block is made anew rather than
    // having its labels updated.
    auto *entries = new QWidget;
    auto *layout = new QVBoxLayout(entries);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_interfaces) {
        QLabel *unread = makeText(14);
        unread->setObjectName(QStringLiteral("unreadText"));
        unread->setText(trEn(QStringLiteral("Veri Okunamadı"), QStringLiteral("Unread Data")));
        setTextColor(unread);
        layout->addWidget(unread);
    } else {
        // E.g. 40 interfaces against the bound of 32 show 32 and a note giving 32 of 40; 5
        // interfaces show all 5 and no note.
        const qsizetype shown = std::min<qsizetype>(m_interfaces->size(), maximumListEntries);
        for (qsizetype index = 0; index < shown; ++index) {
            const NetworkInterface &entry = m_interfaces->at(index);
            QLabel *name = makeText(20, true);
            name->setObjectName(QStringLiteral("interfaceName"));
            setShownText(name, entry.name);
            QLabel *address = makeText(18);
            address->setObjectName(QStringLiteral("interfaceAddress"));
            setShownText(address, QStringLiteral("IP: ") + entry.address);
            address->setTextInteractionFlags(Qt::TextSelectableByMouse);
            for (QLabel *label : { name, address }) {
                setTextColor(label);
                layout->addWidget(label);
            }
            layout->addSpacing(8);
        }
        if (m_interfaces->size() > shown) {
            // The note's count is an int, which is safe because shown never exceeds
            // maximumListEntries.
            layout->addWidget(makeLimitNote(int(shown), m_interfaces->size()));
        }
    }
    // The returned widget is kept so that the next rebuild replaces this one in turn.
    m_entries = replaceFilled(m_layout, m_entries, entries);
}
