/*
 * Generates the fake logger's measurement records from its setup documents and serves them in
 * pages. generate splits the requested days among the setups, passive ones first and the active
 * one last. recordChannel lays each recording channel's periodic values on its interval grid and
 * adds end-of-day summaries. The result is stably sorted by (timestamp, channel, value type), and
 * page relies on that order for its binary searches. records generates lazily and reuses the
 * result until setDays clears the flag.
 */
#include "fake_record_state.h"

#include "fake_setup_state.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using Json = nlohmann::ordered_json;

constexpr qint64 secondsPerDay = 86400;

double periodicValue(int channelId, qint64 time)
{
    // The phase is the time of day as a fraction of a full turn, plus the channel id so channels
    // differ. Example: channel 1 at midnight has phase 1 rad, and 5 + 2·sin(1) rounds to 6.683.
    const double phase = 2.0 * M_PI * static_cast<double>(time % secondsPerDay) / secondsPerDay + channelId;
    return std::round((5.0 * channelId + (1.0 + channelId) * std::sin(phase)) * 1000.0) / 1000.0;
}

// "20:59:00Z" -> seconds after midnight UTC; the logger's default when the text is not a time.
qint64 endOfDaySeconds(const std::string &text)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // Parses "07:30:00Z" as 27000 seconds. Unparsed or out-of-range text falls back to 20:59:00,
    // which is 75540.
    if (std::sscanf(text.c_str(), "%2d:%2d:%2dZ", &hours, &minutes, &seconds) != 3 || hours > 23 || minutes > 59
        || seconds > 59 || hours < 0 || minutes < 0 || seconds < 0) {
        return 20 * 3600 + 59 * 60;
    }
    return hours * 3600 + minutes * 60 + seconds;
}

auto orderKey(const FakeRecord &record)
{
    // Comparing these tuples orders records by time, then channel, then value type.
    return std::make_tuple(record.timestamp, record.channelId, record.valueType);
}

void recordChannel(std::vector<FakeRecord> &records, const QString &setupId, const Json &channel, qint64 from,
    qint64 to, qint64 endOfDay)
{
    const int channelId = fakeInteger(channel, "id", -1);
    const int interval = fakeInteger(channel, "interval", 0);
    const int endOfDayMethod = fakeInteger(channel, "min_max_end_of_day_method", 0);
    // Channels without an id, with a non-positive interval or with record_method 0 produce
    // nothing.
    if (channelId < 0 || interval <= 0 || fakeInteger(channel, "record_method", 0) == 0) {
        return;
    }
    // The interval is in minutes, so a step of 600 seconds means 10 minutes.
    const qint64 step = interval * 60LL;
    QList<FakeRecord> day;
    auto closeDay = [&](qint64 time) {
        if (day.isEmpty()) {
            return;
        }
        const auto [lowest, highest] = std::minmax_element(
            day.cbegin(), day.cend(), [](const auto &a, const auto &b) { return a.value < b.value; });
        double total = 0.0;
        for (const FakeRecord &record : day) {
            total += record.value;
        }
        if (endOfDayMethod != 0) {
            // The minimum and maximum are written only when the channel's end-of-day method is
            // nonzero, and they carry the time of the extreme sample.
            records.push_back({ setupId, channelId, 2, time, lowest->timestamp, lowest->value, 0 });
            records.push_back({ setupId, channelId, 3, time, highest->timestamp, highest->value, 0 });
        }
        // The average and total include every sample of the day, including those with an error
        // code.
        records.push_back({ setupId, channelId, 4, time, std::nullopt, total / day.size(), 0 });
        records.push_back({ setupId, channelId, 5, time, std::nullopt, total, 0 });
        day.clear();
    };
    // A periodic value belongs to the day that closes at the first end-of-day time not before it.
    auto closeFor = [endOfDay](qint64 time) {
        // Gives the first end-of-day time not before `time`. The double modulo keeps the result
        // non-negative under C++ truncating division. Example: end of day 75540 and time 86400
        // give 86400 + 75540.
        return time + ((endOfDay - time) % secondsPerDay + secondsPerDay) % secondsPerDay;
    };
    qint64 currentClose = 0;
    // The first sample is the first grid multiple strictly after `from`. Example: from 1000 with
    // step 600 starts at 1200, so a boundary time belongs to the earlier setup.
    for (qint64 time = (from / step + 1) * step; time <= to; time += step) {
        // A change of closing time means the day before has ended, so its summaries are written
        // first.
        if (!day.isEmpty() && closeFor(time) != currentClose) {
            closeDay(currentClose);
        }
        currentClose = closeFor(time);
        // Now and then the sensor gave no good value; the logger records it with an error code.
        const int errorCode = (time / step) % 97 == 0 ? 2 : 0;
        FakeRecord record { setupId, channelId, 1, time, std::nullopt, periodicValue(channelId, time), errorCode };
        records.push_back(record);
        day.append(record);
    }
    // A last day whose closing time is after `to` gets no summaries. With no samples, closeDay
    // returns at once.
    if (currentClose <= to) {
        closeDay(currentClose);
    }
}

} // namespace

nlohmann::ordered_json FakeRecord::toArray() const
{
    // A missing minMaxTimestamp becomes JSON null.
    return Json::array({ setupId.toStdString(), channelId, valueType, timestamp,
        minMaxTimestamp ? Json(*minMaxTimestamp) : Json(), value, errorCode });
}

void FakeRecordState::setDays(int days)
{
    // Negative day counts become 0. The cache is marked stale but is kept until the next request.
    m_days = std::max(0, days);
    m_generated = false;
}

const std::vector<FakeRecord> &FakeRecordState::records(const FakeSetupState &setups, qint64 now)
{
    if (!m_generated) {
        // `now` is used only when generating. Later calls with another `now` get the cached
        // records.
        generate(setups, now);
    }
    return m_records;
}

void FakeRecordState::generate(const FakeSetupState &setups, qint64 end)
{
    m_records.clear();
    m_generated = true;
    QList<const Json *> order;
    const Json *active = setups.active();
    for (const Json &document : setups.setups) {
        // The active setup is taken out here and appended last. With no active setup, every setup
        // stays in document order.
        if (&document != active) {
            order.append(&document);
        }
    }
    if (active) {
        order.append(active);
    }
    if (order.isEmpty() || m_days == 0) {
        return;
    }
    // Each setup records an equal share of the days, the most recent one the rest.
    const qint64 start = end - m_days * secondsPerDay;
    // Integer division. For example, 3 days over 2 setups gives a share of 1 day: the first setup
    // gets 1 day and the last gets the remaining 2. With fewer days than setups the share is 0,
    // and the last setup gets all of them.
    const qint64 share = (m_days / order.size()) * secondsPerDay;
    qint64 from = start;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const Json &document = *order.at(i);
        const qint64 to = i + 1 == order.size() ? end : from + share;
        const QString setupId = QString::fromStdString(fakeText(document["setup"], "setup_id"));
        const qint64 endOfDay = endOfDaySeconds(fakeText(document["setup"], "end_of_day_time"));
        for (const Json &channel : document["channels"]) {
            recordChannel(m_records, setupId, channel, from, to, endOfDay);
        }
        from = to;
    }
    // The records are produced channel by channel, so they must be sorted into key order. The sort
    // is stable, so records with equal keys keep their generation order.
    std::stable_sort(m_records.begin(), m_records.end(),
        [](const FakeRecord &a, const FakeRecord &b) { return orderKey(a) < orderKey(b); });
}

FakeRecordState::Page FakeRecordState::page(const FakeSetupState &setups, qint64 now, qint64 startDate,
    std::optional<qint64> endDate, int chId, int vtId, int limit)
{
    const std::vector<FakeRecord> &all = records(setups, now);
    const auto position = std::make_tuple(startDate, chId, vtId);
    // Takes the records strictly after the position. Example: (t, 1, 1) skips channel 1's periodic
    // value at t but keeps its summaries at t and every channel 2 record at t.
    auto first = std::upper_bound(all.cbegin(), all.cend(), position,
        [](const auto &key, const FakeRecord &record) { return key < orderKey(record); });
    auto last = all.cend();
    if (endDate) {
        // endDate is inclusive: a record exactly at endDate is kept.
        last = std::upper_bound(
            first, all.cend(), *endDate, [](qint64 end, const FakeRecord &record) { return end < record.timestamp; });
    }
    Page page;
    // maxCount counts every record in the range, not just the returned page.
    page.maxCount = std::distance(first, last);
    // A limit of zero or less gives an empty page, but maxCount is still set.
    for (auto record = first; record != last && page.records.size() < limit; ++record) {
        page.records.append(*record);
    }
    return page;
}
