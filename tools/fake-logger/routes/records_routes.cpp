/*
 * Serves two read-only routes built from the logger state: one lists each setup as a positional
 * array of header fields followed by its channels, and the other returns a page of records.
 * recordSetups reads the documents held by FakeSetupState and flattens their channels with
 * recordChannels. recordPage checks its query and hands the setup state, the clock time in seconds
 * and the paging values to FakeRecordState::page. It then copies the page's count and records into
 * the reply. registerRecordsRoutes attaches both handlers to their paths.
 */
#include "fake_area_support.h"
#include "fake_record_state.h"
#include "fake_router.h"
#include "fake_setup_state.h"

// The setups with their recorded channels, and the records paged after a position.

namespace {

using Json = nlohmann::ordered_json;

// Turns each channel into an array whose positions are fixed: id, name, then eight integer fields.
// An integer field that is missing falls back to 0, so every row keeps the same length and order.
Json recordChannels(const Json &document)
{
    Json channels = Json::array();
    for (const Json &channel : document["channels"]) {
        channels.push_back(Json::array({
            fakeInteger(channel, "id", 0),
            fakeText(channel, "name"),
            fakeInteger(channel, "channel_type", 0),
            fakeInteger(channel, "measurement_code_id", 0),
            fakeInteger(channel, "category_id", 0),
            fakeInteger(channel, "sub_category_id", 0),
            fakeInteger(channel, "unit_id", 0),
            fakeInteger(channel, "record_method", 0),
            fakeInteger(channel, "min_max_end_of_day_method", 0),
            fakeInteger(channel, "interval", 0),
        }));
    }
    return channels;
}

FakeResponse recordSetups(FakeContext &context)
{
    Json setups = Json::array();
    for (const Json &document : context.state.area<FakeSetupState>().setups) {
        const Json &header = document["setup"];
        const auto active = header.find("is_active");
        const auto timestamp = header.find("timestamp");
        // The timestamp falls back to 0 when it is absent or not an integer. The active flag is
        // true only when it is present, boolean and true, so a missing or mistyped flag reads as
        // inactive.
        setups.push_back(Json::array({
            fakeText(header, "setup_id"),
            fakeText(header, "description"),
            timestamp != header.end() && timestamp->is_number_integer() ? *timestamp : Json(0),
            active != header.end() && active->is_boolean() && active->get<bool>(),
            recordChannels(document),
        }));
    }
    return FakeResponse::json(200, { { "setups", setups } });
}

// A whole number in the query; none when it is missing or not a number.
std::optional<qint64> queryNumber(const FakeRequest &request, const QString &key)
{
    bool valid = false;
    const qint64 number = request.queryValue(key).toLongLong(&valid);
    return valid ? std::optional<qint64>(number) : std::nullopt;
}

FakeResponse recordPage(FakeContext &context)
{
    const FakeRequest &request = context.request;
    // Here "start_date" is in seconds, the time of the record to continue after.
    const std::optional<FakePageQuery> page = FakePageQuery::of(request);
    const std::optional<qint64> chId = queryNumber(request, QStringLiteral("ch_id"));
    const std::optional<qint64> vtId = queryNumber(request, QStringLiteral("vt_id"));
    // Separates an absent end_date from one that is present but not a number. The absent case
    // leaves endDate empty and is allowed. The other case makes queryNumber return nothing and is
    // refused below.
    const bool hasEndDate = !request.queryValue(QStringLiteral("end_date")).isNull();
    const std::optional<qint64> endDate = queryNumber(request, QStringLiteral("end_date"));
    // The range checks let the narrowing casts on the next call keep their values. For example,
    // ch_id=3000000000 parses as a qint64 but is refused with 400 rather than wrapping.
    if (!page || !chId || !vtId || (hasEndDate && !endDate) || !std::in_range<int>(*chId)
        || !std::in_range<int>(*vtId)) {
        return FakeResponse::message(400, QStringLiteral("Geçersiz sorgu"));
    }
    // The clock gives milliseconds. Dividing by 1000 puts "now" in seconds, the same unit as
    // start_date.
    const FakeRecordState::Page records = context.state.area<FakeRecordState>().page(
        context.state.area<FakeSetupState>(), context.state.area<FakeClock>().now() / 1000, page->startDate, endDate,
        static_cast<int>(*chId), static_cast<int>(*vtId), page->limit);
    Json reply = Json::object();
    reply["max_count"] = records.maxCount;
    reply["records"] = Json::array();
    for (const FakeRecord &record : records.records) {
        reply["records"].push_back(record.toArray());
    }
    return FakeResponse::json(200, reply);
}

} // namespace

void registerRecordsRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/record-setup-informations"), recordSetups);
    router.add("GET", QStringLiteral("/api/v1/records"), recordPage);
}
