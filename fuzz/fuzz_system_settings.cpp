// Feeds arbitrary bytes, read as the logger's system settings reply, to the settings document the
// system settings screen edits, and every value as a camera list text. Whatever the document takes
// it must save, and a save read again must save the same; cameras whose fields fit the list text
// must read back the same; a camera's addresses always go to the logger's host and the camera's
// port, whatever its fields hold.

#include "apimodels/json_read.h"
#include "apimodels/system_settings_document.h"
#include "apimodels/system_settings_response.h"
#include "models/camera.h"
#include "models/camera_address.h"

#include <QByteArray>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace systemSettingsFuzz {

void require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool fitsListValue(const Camera &camera)
{
    for (const QString *field : { &camera.name, &camera.ip, &camera.mjpegPort, &camera.rtspPort, &camera.mjpegUrl,
             &camera.rtspUrl, &camera.username, &camera.password, &camera.snapshotUrl }) {
        if (!Camera::fitsListValue(*field)) {
            return false;
        }
    }
    return true;
}

// The address as the player or the network is given it, read again: it must still name the
// logger's host and the camera's port, whatever the path, query or credentials hold.
void checkAddress(const Result<QUrl> &url, const QString &scheme, const QString &port)
{
    if (!url) {
        return;
    }
    const QUrl given(url->toString(QUrl::FullyEncoded), QUrl::StrictMode);
    require(given.isValid());
    require(given.scheme() == scheme);
    require(given.host() == QStringLiteral("192.168.1.20"));
    require(given.port() == port.toInt());
    require(given.fragment().isEmpty());
}

void checkCameras(const QString &value)
{
    const QList<Camera> cameras = Camera::listFromValue(value);
    QList<Camera> fitting;
    for (const Camera &camera : cameras) {
        if (fitsListValue(camera)) {
            fitting.append(camera);
        }
        // A port typed with the logger's address is its interface's, not the camera's.
        const QString logger = QStringLiteral("192.168.1.20:8080");
        checkAddress(CameraAddress::rtsp(logger, camera), QStringLiteral("rtsp"), camera.rtspPort);
        checkAddress(CameraAddress::mjpeg(logger, camera), QStringLiteral("http"), camera.mjpegPort);
        checkAddress(CameraAddress::snapshot(logger, camera), QStringLiteral("http"), camera.mjpegPort);
    }
    require(Camera::listFromValue(Camera::listToValue(fitting)) == fitting);
}

// What a save sends, read by the screen again the next time it opens.
std::optional<SystemSettingsResponse> saved(const QList<SystemSetting> &settings)
{
    SystemSettingsDocument document;
    if (!document.apply(settings)) {
        return std::nullopt;
    }
    document.buildRows();
    Result<SystemSettingsResponse> response = document.toResponse();
    require(response.has_value());
    return *response;
}

QList<SystemSetting> readBack(const SystemSettingsResponse &response)
{
    // Through the text the logger would keep.
    const Result<nlohmann::ordered_json> json = JsonRead::parse(QByteArray::fromStdString(response.toJson().dump()));
    require(json.has_value());
    const Result<SystemSettingsResponse> again = SystemSettingsResponse::fromJson(*json);
    require(again.has_value());
    const Result<QList<SystemSetting>> settings = again->getSystemSettings();
    require(settings.has_value());
    return *settings;
}

int run(const std::uint8_t *data, std::size_t size)
{
    const Result<nlohmann::ordered_json> json
        = JsonRead::parse(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!json) {
        return 0;
    }
    const Result<SystemSettingsResponse> response = SystemSettingsResponse::fromJson(*json);
    if (!response) {
        return 0;
    }
    const Result<QList<SystemSetting>> settings = response->getSystemSettings();
    if (!settings) {
        return 0;
    }
    for (const SystemSetting &setting : *settings) {
        checkCameras(setting.value);
    }
    const std::optional<SystemSettingsResponse> first = saved(*settings);
    if (!first) {
        return 0;
    }
    const std::optional<SystemSettingsResponse> second = saved(readBack(*first));
    require(second.has_value());
    const std::optional<SystemSettingsResponse> third = saved(readBack(*second));
    require(third.has_value() && third->settings == second->settings);
    // A camera list that did not fit its text is written differently once; the rest never.
    SystemSettingsDocument document;
    (void)document.apply(*settings);
    if (std::all_of(document.cameras.cbegin(), document.cameras.cend(), fitsListValue)) {
        require(second->settings == first->settings);
    }
    return 0;
}

} // namespace systemSettingsFuzz

#ifndef STELVANE_FUZZ_BODIES_ONLY
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return systemSettingsFuzz::run(data, size);
}
#endif
