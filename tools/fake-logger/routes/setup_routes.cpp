/*
 * Manages the setup documents held in FakeSetupState: listing, reading, creating, replacing,
 * activation and the totalizer readings of their channels. A document is checked with
 * FakeSetupState::documentProblem before it is stored, and the problem text becomes the 400
 * message. The setup id in a wildcard path arrives as context.arguments.at(0). Totalizer readings
 * are stored per setup id as a map from channel id to value. On each request they are matched
 * against the channels that the current document marks as totalizers.
 */
#include "fake_router.h"
#include "fake_setup_state.h"

// Setup documents, their activation and totalizer readings.

namespace {

using Json = nlohmann::ordered_json;

FakeResponse unknownSetup()
{
    return FakeResponse::message(404, QStringLiteral("Kurulum bulunamadı"));
}

FakeResponse invalidBody()
{
    return FakeResponse::message(400, QStringLiteral("Geçersiz istek"));
}

FakeResponse refusedDocument(const QString &problem)
{
    return FakeResponse::message(400, problem);
}

// Lists only the "setup" header object of each document, without its channels or sensors.
FakeResponse setupList(FakeContext &context)
{
    Json headers = Json::array();
    for (const Json &document : context.state.area<FakeSetupState>().setups) {
        headers.push_back(document["setup"]);
    }
    return FakeResponse::json(200, { { "setups", headers } });
}

FakeResponse setupDetail(FakeContext &context)
{
    const Json *document = context.state.area<FakeSetupState>().find(context.arguments.at(0));
    return document ? FakeResponse::json(200, *document) : unknownSetup();
}

FakeResponse createSetup(FakeContext &context)
{
    const Json document = context.request.json();
    if (const std::optional<QString> problem = FakeSetupState::documentProblem(document)) {
        return refusedDocument(*problem);
    }
    // The state assigns the new setup's id, and the 201 reply returns it to the caller.
    const QString setupId = context.state.area<FakeSetupState>().create(document);
    return FakeResponse::json(201, { { "msg", "Kurulum oluşturuldu" }, { "setup_id", setupId.toStdString() } });
}

FakeResponse editSetup(FakeContext &context)
{
    const QString setupId = context.arguments.at(0);
    Json *stored = context.state.area<FakeSetupState>().find(setupId);
    if (!stored) {
        return unknownSetup();
    }
    Json document = context.request.json();
    if (const std::optional<QString> problem = FakeSetupState::documentProblem(document)) {
        return refusedDocument(*problem);
    }
    // The id inside the body must equal the id in the path, so an edit cannot move a document
    // under another id.
    if (document["setup"]["setup_id"] != setupId.toStdString()) {
        return FakeResponse::message(400, QStringLiteral("Kurulum kimliği adresle uyuşmuyor"));
    }
    // Activation has its own requests; an edit keeps it.
    document["setup"]["is_active"] = (*stored)["setup"]["is_active"];
    *stored = std::move(document);
    return FakeResponse::empty(204);
}

FakeResponse activateSetup(FakeContext &context)
{
    return context.state.area<FakeSetupState>().activate(context.arguments.at(0)) ? FakeResponse::empty(204)
                                                                                  : unknownSetup();
}

FakeResponse deactivateSetup(FakeContext &context)
{
    return context.state.area<FakeSetupState>().deactivate(context.arguments.at(0)) ? FakeResponse::empty(204)
                                                                                    : unknownSetup();
}

// The channels of a setup that keep a totalizer reading (record method "endex totalizer").
QList<const Json *> totalizerChannels(const Json &document)
{
    // Picks channels whose record_method is 5 and whose id is present and not negative. A missing
    // id reads as -1 and is left out. The returned pointers point into the given document.
    QList<const Json *> channels;
    for (const Json &channel : document["channels"]) {
        if (fakeInteger(channel, "record_method", 0) == 5 && fakeInteger(channel, "id", -1) >= 0) {
            channels.append(&channel);
        }
    }
    return channels;
}

FakeResponse totalizerList(FakeContext &context)
{
    FakeSetupState &setups = context.state.area<FakeSetupState>();
    const QString setupId = context.arguments.at(0);
    const Json *document = setups.find(setupId);
    if (!document) {
        return unknownSetup();
    }
    // value() returns an empty map for a setup that has never had a reading written. Each of its
    // totalizer channels then reports 0.0.
    const QMap<int, double> readings = setups.totalizers.value(setupId);
    Json totalizers = Json::array();
    for (const Json *channel : totalizerChannels(*document)) {
        const int channelId = fakeInteger(*channel, "id", -1);
        Json entry = Json::object();
        entry["setup_id"] = setupId.toStdString();
        entry["channel_id"] = channelId;
        entry["channel_name"] = fakeText(*channel, "name");
        entry["measurement_code_id"] = fakeInteger(*channel, "measurement_code_id", 0);
        entry["unit_id"] = fakeInteger(*channel, "unit_id", 0);
        entry["totalizer_endex"] = readings.value(channelId, 0.0);
        totalizers.push_back(std::move(entry));
    }
    return FakeResponse::json(200, { { "totalizers", totalizers } });
}

FakeResponse editTotalizers(FakeContext &context)
{
    FakeSetupState &setups = context.state.area<FakeSetupState>();
    const QString setupId = context.arguments.at(0);
    const Json *document = setups.find(setupId);
    if (!document) {
        return unknownSetup();
    }
    const Json body = context.request.json();
    if (!body.is_object() || !body.contains("totalizers") || !body["totalizers"].is_array()) {
        return invalidBody();
    }
    QList<int> known;
    for (const Json *channel : totalizerChannels(*document)) {
        known.append(fakeInteger(*channel, "id", -1));
    }
    QMap<int, double> changes;
    for (const Json &entry : body["totalizers"]) {
        const int channelId = fakeInteger(entry, "channel_id", -1);
        // An entry that names a channel which is not a totalizer of this setup, or that lacks a
        // numeric totalizer_endex, refuses the whole request. When the same channel appears twice,
        // the later value replaces the earlier one in changes.
        if (!known.contains(channelId) || !entry.contains("totalizer_endex") || !entry["totalizer_endex"].is_number()) {
            return invalidBody();
        }
        changes.insert(channelId, entry["totalizer_endex"].get<double>());
    }
    // All or nothing: nothing is stored when one entry is refused.
    QMap<int, double> &readings = setups.totalizers[setupId];
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        readings.insert(change.key(), change.value());
    }
    return FakeResponse::empty(204);
}

} // namespace

void registerSetupRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/setups"), setupList);
    router.add("POST", QStringLiteral("/api/v1/setups"), createSetup);
    router.add("GET", QStringLiteral("/api/v1/setups/details/*"), setupDetail);
    router.add("PUT", QStringLiteral("/api/v1/setups/*"), editSetup);
    router.add("PUT", QStringLiteral("/api/v1/setups/activate-setup/*"), activateSetup);
    router.add("PUT", QStringLiteral("/api/v1/setups/deactivate-setup/*"), deactivateSetup);
    router.add("GET", QStringLiteral("/api/v1/setups/totalizer-endexes/*"), totalizerList);
    router.add("PUT", QStringLiteral("/api/v1/setups/totalizer-endexes/*"), editTotalizers);}
