/*
 * Shows one reading as a heading over a percentage ring. The setters store the label or the value
 * and refresh. rebuild() then decides from the stored value what the ring shows: a value within
 * 0..100 fills that fraction and is written in the centre, and anything else leaves the ring
 * empty.
 */
#include "components/dashboard/device_read_value.h"

#include "components/dashboard/status_colors.h"
#include "components/percent_ring.h"
#include "extension/number_text.h"
#include "providers/color_notifire.h"

#include <QLabel>
#include <QVBoxLayout>

DeviceReadValue::DeviceReadValue(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_title(makeText(20, false, Qt::AlignCenter))
    , m_ring(new PercentRing)
{
    m_title->setObjectName(QStringLiteral("titleText"));
    m_title->setContentsMargins(10, 10, 10, 10);
    m_ring->setObjectName(QStringLiteral("valueRing"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch();
    layout->addWidget(m_title);
    layout->addWidget(m_ring, 0, Qt::AlignHCenter);
    layout->addStretch();
    refresh();
}

void DeviceReadValue::setLabel(const QString &label)
{
    m_label = label;
    refresh();
}

void DeviceReadValue::setValue(std::optional<double> value)
{
    m_value = value;
    refresh();
}

void DeviceReadValue::rebuild()
{
    m_title->setText(m_label);
    setTextColor(m_title);

    // NaN fails both comparisons and counts as no value too.
    const bool isPercentage = m_value && *m_value >= 0 && *m_value <= 100;
    m_ring->setColors(notifier().textcolore2(), QColor::fromRgba(StatusColors::good), notifier().textcolore());
    // E.g. 73.5 fills 0.735 of the ring and centres "%" followed by formatReal's text for 73.5. A
    // value of 120, -1 or nullopt gives fraction 0 and "0.0".
    m_ring->setFraction(isPercentage ? *m_value / 100 : 0.0);
    m_ring->setCenterText(isPercentage ? QStringLiteral("%") + formatReal(*m_value) : QStringLiteral("0.0"), 25);
}
