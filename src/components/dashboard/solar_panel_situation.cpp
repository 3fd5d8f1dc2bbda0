/*
 * Fills a status-line card for the solar panel: a heading and the voltage side by side in the
 * leading group, then an icon and a status text. The setters store the connected flag and the
 * voltage, then refresh. rebuild() writes the voltage with two decimals, or unread data, and
 * chooses the icon, status text and colour from the three states of the optional flag.
 */
#include "components/dashboard/solar_panel_situation.h"

#include "components/app_icons.h"
#include "components/dashboard/status_colors.h"
#include "components/dashboard/status_icons.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include <QLabel>
#include <QVBoxLayout>

SolarPanelSituation::SolarPanelSituation(ColorNotifire &notifier, QWidget *parent)
    : StatusLineCard(notifier, parent)
    , m_title(makeText(16, true))
    , m_voltageText(makeText(16, true))
{
    // makeText turns word wrap on; it is turned off here so the heading and the voltage each stay
    // on one line.
    m_title->setWordWrap(false);
    m_voltageText->setWordWrap(false);
    m_voltageText->setObjectName(QStringLiteral("voltageText"));
    leadingGroup()->addWidget(m_title);
    // Keeps the heading and the voltage 15 apart within the group.
    leadingGroup()->addSpacing(15);
    leadingGroup()->addWidget(m_voltageText);
    refresh();
}

void SolarPanelSituation::setConnected(std::optional<bool> isConnected)
{
    m_isConnected = isConnected;
    refresh();
}

void SolarPanelSituation::setVoltage(std::optional<double> voltage)
{
    m_voltage = voltage;
    refresh();
}

void SolarPanelSituation::rebuild()
{
    const QString unread = trEn(QStringLiteral("Veri Okunamadı"), QStringLiteral("Unread Data"));
    m_title->setText(trEn(QStringLiteral("Güneş Paneli"), QStringLiteral("Solar Panel")));
    setTextColor(m_title);
    // The voltage and the connected flag are independent, so a voltage can show while the
    // connection is unread, and the other way round.
    m_voltageText->setText(m_voltage ? QString::number(*m_voltage, 'f', 2) + QStringLiteral(" Volt") : unread);
    setTextColor(m_voltageText, QColor::fromRgba(StatusColors::measured));

    const QColor ink = notifier().textcolore();
    // An unknown connection shows a question mark in the no-data colour. Connected takes the good
    // colour, and not connected the bad colour.
    if (!m_isConnected) {
        setIcon(AppIcons::questionMark(ink, 45), unread);
        setStatus(unread, QColor::fromRgba(StatusColors::noData));
    } else if (*m_isConnected) {
        const QString connected = trEn(QStringLiteral("Bağlı"), QStringLiteral("Connected"));
        setIcon(StatusIcons::solarPower(ink, 45, true), connected);
        setStatus(connected, QColor::fromRgba(StatusColors::good));
    } else {
        const QString notConnected = trEn(QStringLiteral("Bağlı Değil"), QStringLiteral("Not Connected"));
        setIcon(StatusIcons::solarPower(ink, 45, false), notConnected);
        setStatus(notConnected, QColor::fromRgba(StatusColors::bad));
    }
}
