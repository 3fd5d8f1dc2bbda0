#pragma once

#include "apimodels/storage_status.h"
#include "components/dashboard/dashboard_card.h"

#include <QList>

#include <optional>

class QVBoxLayout;

// The logger's storage media, the first maximumListEntries of them: for each its name, used and
// total size in GB (of 1000 MB) and a bar of the used share. Without a list (no device status
// yet) only a red notice without the frame; an empty list leaves the frame empty. A medium of no
// size has no share to show: it is named, with the same notice in place of its sizes.
class StorageIndicator : public DashboardCard
{
    Q_OBJECT

public:
    explicit StorageIndicator(ColorNotifire &notifier, QWidget *parent = nullptr);

    std::optional<QList<StorageStatus>> storages() const { return m_storages; }
    void setStorages(const std::optional<QList<StorageStatus>> &storages);

protected:
    void rebuild() override;

private:
    std::optional<QList<StorageStatus>> m_storages;
    QVBoxLayout *m_layout;
    // The entries, made anew at each rebuild.
    QWidget *m_entries;
};
