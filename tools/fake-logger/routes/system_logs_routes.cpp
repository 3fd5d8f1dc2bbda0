/*
 * Serves the system log in two ways from FakeSystemLogState. The first returns a page of entries,
 * selected by the start position and limit that FakePageQuery reads from the query, each turned
 * into JSON by toJson. The second returns the captured image stored under the wildcard key as raw
 * JPEG bytes, or 404 when no image has that key.
 */
#include "fake_router.h"
#include "routes/fake_area_support.h"
#include "routes/fake_system_log_state.h"

void registerSystemLogsRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/system-logs"), [](FakeContext &context) {
        const std::optional<FakePageQuery> page = FakePageQuery::of(context.request);
        if (!page) {
            return FakeResponse::message(400, QStringLiteral("Geçersiz sorgu"));
        }
        nlohmann::ordered_json logs = nlohmann::ordered_json::array();
        for (const FakeSystemLogState::Entry &entry :
            context.state.area<FakeSystemLogState>().page(page->startDate, page->limit)) {
            logs.push_back(FakeSystemLogState::toJson(entry));
        }
        return FakeResponse::json(200, { { "logs", std::move(logs) } });
    });

    router.add("GET", QStringLiteral("/api/v1/system-logs/captured-image/*"), [](FakeContext &context) {
        const QHash<QString, QByteArray> &images = context.state.area<FakeSystemLogState>().capturedImages;
        const auto found = images.constFind(context.arguments.at(0));
        if (found == images.constEnd()) {
            return FakeResponse::message(404, QStringLiteral("Resim bulunamadı"));
        }
        return FakeResponse::raw(200, QByteArrayLiteral("image/jpeg"), found.value());
    });
}
