#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>

// The fake logger's system log: entries pile up with millisecond times and are read in pages of
// the entries created after a start time. Entries of the on-board camera name a captured picture
// that is served by its file name.
struct FakeSystemLogState
{
    struct Entry
    {
        qint64 id = 0;
        qint64 createdAt = 0;
        QString createdBy;
        QString ipAddress;
        int actionType = 0;
        QString actionDataAsJson;
    };

    QList<Entry> entries;
    qint64 nextId = 1;
    // Captured pictures by file name.
    QHash<QString, QByteArray> capturedImages;

    FakeSystemLogState();

    // Appends an entry at `now` (milliseconds), or 1 ms after the newest entry when the clock has
    // not moved on, so that every entry has its own time. Gives the new entry.
    const Entry &add(qint64 now, const QString &createdBy, const QString &ipAddress, int actionType,
        const QString &actionDataAsJson = QStringLiteral("{}"));

    // `count` more entries of the kinds the logger writes, for paging tests.
    void addMany(int count, qint64 now);

    // The entries created after `startDate`, oldest first, at most `limit`.
    QList<Entry> page(qint64 startDate, int limit) const;

    static nlohmann::ordered_json toJson(const Entry &entry);
};
