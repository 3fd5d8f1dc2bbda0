/*
 * Holds a fake logger's system log in append order with strictly increasing millisecond times,
 * along with captured pictures keyed by file name. The constructor seeds a short history, add
 * appends one entry, addMany appends many for paging, page reads a slice after a time, and toJson
 * turns an entry into a response row.
 */
#include "routes/fake_system_log_state.h"

#include "routes/fake_images.h"

#include <algorithm>

// Seeds four entries at fixed times 60 s apart, the last two 500 ms apart. The last entry names a
// picture file, and capturedImages is filled under the same name so that fetching that file finds
// its bytes.
FakeSystemLogState::FakeSystemLogState()
{
    // A short history the way a logger starts one; times are fixed so that a first page is stable.
    const qint64 start = 1'700'000'000'000;
    add(start, QStringLiteral("system"), QStringLiteral("127.0.0.1"), 1);
    add(start + 60'000, QStringLiteral("admin"), QStringLiteral("192.168.1.20"), 2);
    add(start + 120'000, QStringLiteral("system"), QStringLiteral("127.0.0.1"), 4,
        QStringLiteral(R"({"panel_cover_status":true})"));
    add(start + 120'500, QStringLiteral("system"), QStringLiteral("127.0.0.1"), 5,
        QStringLiteral(R"({"file_name":"onboard_1700000120500.jpg"})"));
    capturedImages.insert(QStringLiteral("onboard_1700000120500.jpg"), FakeImages::capturedPhoto());
}

const FakeSystemLogState::Entry &FakeSystemLogState::add(
    qint64 now, const QString &createdBy, const QString &ipAddress, int actionType, const QString &actionDataAsJson)
{
    // Keeps times strictly rising even when the clock stands still or goes back: if the newest
    // entry is at 1000 and now is 900, the new one gets 1001.
    const qint64 createdAt = entries.isEmpty() ? now : std::max(now, entries.constLast().createdAt + 1);
    // Ids come from nextId and are never reused.
    entries.append(Entry { nextId++, createdAt, createdBy, ipAddress, actionType, actionDataAsJson });
    return entries.constLast();
}

// Cycles through three entry kinds by i % 3. Because every entry receives the same now, add spaces
// them 1 ms apart, for example now, now+1, now+2.
void FakeSystemLogState::addMany(int count, qint64 now)
{
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0:
            add(now, QStringLiteral("admin"), QStringLiteral("192.168.1.20"), 2);
            break;
        case 1:
            add(now, QStringLiteral("admin"), QStringLiteral("192.168.1.20"), 3,
                QStringLiteral(R"({"setting":"system-settings"})"));
            break;
        default:
            add(now, QStringLiteral("system"), QStringLiteral("127.0.0.1"), 4,
                QStringLiteral(R"({"panel_cover_status":false})"));
            break;
        }
    }
}

// Entries are already in time order, so the first limit entries after startDate are the oldest
// ones. A limit of 0 or less gives an empty page.
QList<FakeSystemLogState::Entry> FakeSystemLogState::page(qint64 startDate, int limit) const
{
    QList<Entry> selected;
    for (const Entry &entry : entries) {
        if (selected.size() >= limit) {
            break;
        }
        // The comparison is strict, so passing the last createdAt of one page as the next
        // startDate continues without repeating that entry.
        if (entry.createdAt > startDate) {
            selected.append(entry);
        }
    }
    return selected;
}

nlohmann::ordered_json FakeSystemLogState::toJson(const Entry &entry)
{
    return {
        { "id", entry.id },
        { "created_at", entry.createdAt },
        { "created_by", entry.createdBy.toStdString() },
        { "ip_address", entry.ipAddress.toStdString() },
        { "action_type", entry.actionType },
        { "action_data_as_json", entry.actionDataAsJson.toStdString() },
    };
}
