/*
 * Lists storage media in a card. Each rebuild makes a fresh entries widget and swaps it into the
 * card's layout between two stretches. setStorages stores the optional list and calls refresh. For
 * each shown medium, rebuild adds its name and, if its total is a positive finite number, a
 * used/total line and a used-share bar. A shared red notice stands in for a missing list and for a
 * medium without a usable total.
 */
#include "components/dashboard/storage_indicator.h"

#include "components/dashboard/status_colors.h"
#include "components/layout_items.h"
#include "components/linear_percent_bar.h"
#include "components/plain_label.h"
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
    , m_layout(new QVBoxLayout(this))
    , m_entries(new QWidget)
{
    m_layout->setContentsMargins(20, 20, 20, 20);
    // The stretches above and below centre the entries vertically.
    m_layout->addStretch();
    m_layout->addWidget(m_entries);
    m_layout->addStretch();
    refresh();
}

void StorageIndicator::setStorages(const std::optional<QList<StorageStatus>> &storages)
{
    m_storages = storages;
    refresh();
}

void StorageIndicator::rebuild()
{
    // The frame is drawn only when a list exists, even an empty one.
    setFramed(m_storages.has_value());
    auto *entries = new QWidget;
    auto *layout = new QVBoxLayout(entries);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    const auto addNotice = [this, layout] {
        QLabel *notice = makeText(14, false, Qt::AlignCenter);
        notice->setObjectName(QStringLiteral("notFoundText"));
        notice->setText(notFoundText());
        setTextColor(notice, QColor::fromRgba(StatusColors::bad));
        layout->addWidget(notice);
    };
    // The count is capped at maximumListEntries; without a list it is 0 and the loop adds nothing.
    const qsizetype shown = m_storages ? std::min<qsizetype>(m_storages->size(), maximumListEntries) : 0;
    if (!m_storages) {
        addNotice();
    }
    for (qsizetype index = 0; index < shown; ++index) {
        const StorageStatus &storage = m_storages->at(index);
        QLabel *name = makeText(20, false, Qt::AlignCenter);
        name->setObjectName(QStringLiteral("storageName"));
        setShownText(name, storage.name);
        setTextColor(name);
        layout->addWidget(name);

        // A total of 0 (or one that is not a number) gives no share to draw.
        if (!(storage.totalMb > 0) || !std::isfinite(storage.totalMb)) {
            addNotice();
            layout->addSpacing(24);
            continue;
        }
        // For a total of 32000 MB with 8000 free, used is 24000 MB. The text then shows 24 and 32
        // GB as formatReal renders them, and the bar is 0.75 full.
        const double usedMb = storage.totalMb - storage.freeMb;
        QLabel *used = makeText(15, false, Qt::AlignCenter);
        used->setObjectName(QStringLiteral("storageUsage"));
        used->setText(trEn(QStringLiteral("Kullanılan"), QStringLiteral("Used")) + QStringLiteral(": ")
            + formatReal(usedMb / 1000) + QStringLiteral(" GB / ") + formatReal(storage.totalMb / 1000)
            + QStringLiteral(" GB"));
        setTextColor(used);
        layout->addWidget(used);

        auto *bar = new LinearPercentBar;
        bar->setObjectName(QStringLiteral("storageBar"));
        bar->setColors(QColor::fromRgba(StatusColors::noData), QColor::fromRgba(StatusColors::good));
        bar->setFraction(usedMb / storage.totalMb);
        layout->addWidget(bar);
        layout->addSpacing(24);
    }
    // When the list is longer than the cap, a note from makeLimitNote gives the shown and total
    // counts.
    if (m_storages && m_storages->size() > shown) {
        layout->addWidget(makeLimitNote(int(shown), m_storages->size(), Qt::AlignCenter));
    }
    // The widget now in the layout is kept, so that the next rebuild replaces it in turn.
    m_entries = replaceFilled(m_layout, m_entries, entries);
}
