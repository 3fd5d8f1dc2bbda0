/*
 * Builds a battery card: a centred heading, the gauge between two dividers, and the voltage line,
 * stacked between two stretches. Each setter stores its input and calls refresh(), which reruns
 * rebuild(). rebuild() derives everything from the stored label, percent and voltage, so the order
 * of the setter calls does not change the result.
 */
#include "components/dashboard/batary_situation.h"

#include "components/dashboard/based_battery_indicator.h"
#include "components/dashboard/status_colors.h"
#include "l10n/app_localizations.h"
#include "providers/color_notifire.h"

#include <QLabel>
#include <QVBoxLayout>

BatarySituation::BatarySituation(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_title(makeText(20, false, Qt::AlignCenter))
    , m_gauge(new BasedBatteryIndicator)
    , m_voltageText(makeText(14, false, Qt::AlignCenter))
{
    m_title->setObjectName(QStringLiteral("titleText"));
    m_gauge->setObjectName(QStringLiteral("batteryGauge"));
    m_voltageText->setObjectName(QStringLiteral("voltageText"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(makeDivider());
    layout->addWidget(m_gauge, 0, Qt::AlignHCenter);
    layout->addWidget(makeDivider());
    layout->addWidget(m_voltageText);
    layout->addStretch();
    // This first rebuild fills the labels; without it the card would stay blank until a setter
    // runs or the theme or language changes.
    refresh();
}

void BatarySituation::setLabel(const QString &label)
{
    m_label = label;
    refresh();
}

void BatarySituation::setPercent(std::optional<double> percent)
{
    m_percent = percent;
    refresh();
}

void BatarySituation::setVoltage(std::optional<double> voltage)
{
    m_voltage = voltage;
    refresh();
}

void BatarySituation::rebuild()
{
    const BasedBatteryStatus status = BasedBatteryStatus::fromPercent(m_percent);
    // The level goes on its own line after a percent sign: a label with 57.9 gives the label, a
    // newline and "%57". With no percentage, fromPercent's level 0 shows as "%0".
    m_title->setText(m_label + QStringLiteral("\n%") + QString::number(status.level));
    setTextColor(m_title);

    m_gauge->setColor(notifier().textcolore());
    m_gauge->setStatus(status);

    // Two decimals: 12.456 becomes "12.46 Volt".
    m_voltageText->setText(m_voltage ? QString::number(*m_voltage, 'f', 2) + QStringLiteral(" Volt")
                                     : trEn(QStringLiteral("Veri Okunamadı"), QStringLiteral("Unread Data")));
    setTextColor(m_voltageText, QColor::fromRgba(StatusColors::measured));
}
