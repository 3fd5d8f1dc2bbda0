#include "components/dashboard/station_info.h"

#include "components/plain_label.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QStringList headings()
{
    return {
        trEn(QStringLiteral("İstasyon Adı"), QStringLiteral("Station Name")),
        trEn(QStringLiteral("İstasyon Kodu"), QStringLiteral("Station Code")),
        trEn(QStringLiteral("Bölge/Havza/No"), QStringLiteral("Region/Basin/No")),
        QStringLiteral("UUID"),
    };
}

} // namespace

StationInfo::StationInfo(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_copyButton(makeCopyButton([this] { return clipboardText(); }))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    // Space spread around the items: a share between each two, half a share at either end.
    layout->addStretch(1);
    const QStringList valueNames { QStringLiteral("nameText"), QStringLiteral("codeText"), QStringLiteral("qduRbnText"),
        QStringLiteral("uuidText") };
    for (const QString &valueName : valueNames) {
        QLabel *heading = makeText(18, true);
        QLabel *value = makeText(16);
        value->setObjectName(valueName);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_headings.append(heading);
        m_values.append(value);
        layout->addWidget(heading);
        layout->addWidget(value);
        layout->addSpacing(6);
        layout->addStretch(2);
    }
    layout->addWidget(m_copyButton, 0, Qt::AlignLeft);
    layout->addStretch(1);
    refresh();
}

void StationInfo::setStation(const QString &code, const QString &qduRbn, const QString &name, const QString &uuid)
{
    m_code = code;
    m_qduRbn = qduRbn;
    m_name = name;
    m_uuid = uuid;
    refresh();
}

QString StationInfo::shortUuid(const QString &uuid)
{
    return uuid.size() >= 8 ? uuid.right(8) : uuid;
}

QString StationInfo::clipboardText() const
{
    const QStringList labels = headings();
    const QStringList values { m_name, m_code, m_qduRbn, shortUuid(m_uuid) };
    QStringList lines;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        lines.append(labels.at(i) + QStringLiteral(": ") + values.at(i));
    }
    return lines.join(QLatin1Char('\n'));
}

void StationInfo::rebuild()
{
    const QStringList labels = headings();
    const QStringList values { m_name, m_code, m_qduRbn, shortUuid(m_uuid) };
    for (qsizetype i = 0; i < m_headings.size(); ++i) {
        m_headings.at(i)->setText(labels.at(i));
        setTextColor(m_headings.at(i));
        setShownText(m_values.at(i), values.at(i));
        setTextColor(m_values.at(i));
    }
}
