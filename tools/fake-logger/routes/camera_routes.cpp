/*
 * Registers the camera routes over the shared FakeCameraState: a paged list of stored files, a
 * download by id, two commands that store a new photo or video at the FakeClock time, and a
 * counter of IP camera power-on requests. Every handler reaches the same state through
 * context.state.area, so a file stored by a command shows up in later listings and downloads.
 */
#include "fake_router.h"
#include "routes/fake_area_support.h"
#include "routes/fake_camera_state.h"

void registerCameraRoutes(FakeRouter &router)
{
    router.add("GET", QStringLiteral("/api/v1/stored-images"), [](FakeContext &context) {
        const std::optional<FakePageQuery> page = FakePageQuery::of(context.request);
        if (!page) {
            return FakeResponse::message(400, QStringLiteral("Geçersiz sorgu"));
        }
        nlohmann::ordered_json images = nlohmann::ordered_json::array();
        for (const FakeCameraState::StoredFile &file : context.state.area<FakeCameraState>().storedFiles) {
            // Files are scanned in stored order, and only those strictly after start_date are
            // taken, up to limit. Example: start_date 1700000300000 with limit 1 skips the first
            // seeded file (equal, not after), takes the one at 1700000360000 and stops there.
            if (file.createdAt > page->startDate && static_cast<int>(images.size()) < page->limit) {
                images.push_back(FakeCameraState::toJson(file));
            }
        }
        return FakeResponse::json(200, { { "stored_images", std::move(images) } });
    });

    router.add("GET", QStringLiteral("/api/v1/stored-images/download-image/*"), [](FakeContext &context) {
        bool idValid = false;
        // The first wildcard segment is the id. A non-number leaves idValid false, so no file
        // matches and the answer is 404.
        const qint64 id = context.arguments.at(0).toLongLong(&idValid);
        for (const FakeCameraState::StoredFile &file : context.state.area<FakeCameraState>().storedFiles) {
            if (idValid && file.id == id) {
                // fileType 2 is served as video/mp4 and any other type as image/jpeg.
                const QByteArray type
                    = file.fileType == 2 ? QByteArrayLiteral("video/mp4") : QByteArrayLiteral("image/jpeg");
                return FakeResponse::raw(200, type, file.bytes);
            }
        }
        return FakeResponse::message(404, QStringLiteral("Dosya bulunamadı"));
    });

    router.add("GET", QStringLiteral("/api/v1/stored-images/take-picture"), [](FakeContext &context) {
        // fileType 1 stores a photo, stamped with the fake clock's current milliseconds.
        context.state.area<FakeCameraState>().store(context.state.area<FakeClock>().now(), 1);
        return FakeResponse::message(200, QStringLiteral("Fotoğraf çekildi"));
    });

    router.add("GET", QStringLiteral("/api/v1/stored-images/start-take-video"), [](FakeContext &context) {
        context.state.area<FakeCameraState>().store(context.state.area<FakeClock>().now(), 2);
        return FakeResponse::message(200, QStringLiteral("Video kaydı başladı"));
    });

    router.add("GET", QStringLiteral("/api/v1/turn-on-ip-camera"), [](FakeContext &context) {
        // Only counts the request; no camera state changes.
        ++context.state.area<FakeCameraState>().ipCameraPowerRequests;
        return FakeResponse::message(200, QStringLiteral("Kameralar açıldı"));
    });
}
