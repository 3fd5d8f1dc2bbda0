#include "components/dashboard/storage_indicator.h"

#include "components/dashboard/status_colors.h"
#include "components/layout_items.h"
#include "components/linear_percent_bar.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString notFoundText()
{
    return trEn(QStringLiteral("Hafıza Bilgileri Bulunamadı"), QStringLiteral("Memory Information Not Found"));
}

} // namespace

StorageIndicator::StorageIndicator(ColorNotifire &notifier, QWidget *parent)
    : DashboardCard(notifier, parent)
    , m_entries(new QVBoxLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    m_entries->setSpacing(4);
    layout->addStretch();
    layout->addLayout(m_entries);
    layout->addStretch();
    refresh();
}

void StorageIndicator::setStorages(const std::optional<QList<StorageStatus>> &storages)
{
    m_storages = storages;
    refresh();
}

void StorageIndicator::rebuild()
{
    deleteLayoutItems(m_entries);
    setFramed(m_storages.has_value());
    const auto addNotice = [this] {
        QLabel *notice = makeText(14, false, Qt::AlignCenter);
        notice->setObjectName(QStringLiteral("notFoundText"));
        notice->setText(notFoundText());
        setTextColor(notice, QColor::fromRgba(StatusColors::bad));
        m_entries->addWidget(notice);
    };
    if (!m_storages) {
        addNotice();
        return;
    }
    for (const StorageStatus &storage : *m_storages) {
        QLabel *name = makeText(20, false, Qt::AlignCenter);
        name->setObjectName(QStringLiteral("storageName"));
        name->setText(storage.name);
        setTextColor(name);
        m_entries->addWidget(name);

        // A total of 0 (or one that is not a number) gives no share to draw.
        if (!(storage.totalMb > 0) || !std::isfinite(storage.totalMb)) {
            addNotice();
            m_entries->addSpacing(24);
            continue;
        }
        const double usedMb = storage.totalMb - storage.freeMb;
        QLabel *used = makeText(15, false, Qt::AlignCenter);
        used->setObjectName(QStringLiteral("storageUsage"));
        used->setText(trEn(QStringLiteral("Kullanılan"), QStringLiteral("Used")) + QStringLiteral(": ")
            + formatReal(usedMb / 1000) + QStringLiteral(" GB / ") + formatReal(storage.totalMb / 1000)
            + QStringLiteral(" GB"));
        setTextColor(used);
        m_entries->addWidget(used);

        auto *bar = new LinearPercentBar;
        bar->setObjectName(QStringLiteral("storageBar"));
        bar->setColors(QColor::fromRgba(StatusColors::noData), QColor::fromRgba(StatusColors::good));
        bar->setFraction(usedMb / storage.totalMb);
        m_entries->addWidget(bar);
        m_entries->addSpacing(24);
    }
}
