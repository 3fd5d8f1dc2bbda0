#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

class FakeSetupState;

struct FakeRecord
{
    QString setupId;
    int channelId = 0;
    // 1 periodic, 2 daily minimum, 3 daily maximum, 4 daily average, 5 daily total.
    int valueType = 0;
    qint64 timestamp = 0;
    std::optional<qint64> minMaxTimestamp;
    double value = 0.0;
    int errorCode = 0;

    // The positional form the logger sends.
    nlohmann::ordered_json toArray() const;
};

// The records of a fake logger, generated from its setups for `days` days up to the time of the
// first request after setDays (`now`, in seconds since 1970): the passive
// setups recorded first, one after the other, the active one the most recent days. Each recording
// channel gives a periodic value per interval and, at its setup's end-of-day time, a daily average
// and total, and a daily minimum and maximum when it records them. Records are in the logger's
// order: by time, then channel id, then value type.
class FakeRecordState
{
public:
    struct Page
    {
        qint64 maxCount = 0;
        QList<FakeRecord> records;
    };

    // Generates the records anew on the next request, from the setups as they are then.
    void setDays(int days);
    int days() const { return m_days; }

    const std::vector<FakeRecord> &records(const FakeSetupState &setups, qint64 now);

    // The records after the position (startDate, chId, vtId) and not after endDate: how many
    // there are, and the first `limit` of them.
    Page page(const FakeSetupState &setups, qint64 now, qint64 startDate, std::optional<qint64> endDate, int chId,
        int vtId, int limit);

private:
    void generate(const FakeSetupState &setups, qint64 end);

    int m_days = 3;
    bool m_generated = false;
    std::vector<FakeRecord> m_records;
};
