#include "models/camera.h"

#include "apimodels/json_write.h"

namespace {

constexpr QLatin1String entrySeparator("||");
const QChar fieldSeparator = QLatin1Char(',');
constexpr qsizetype shortestEntry = 4;
constexpr qsizetype fullEntry = 9;

} // namespace

Camera Camera::newEntry()
{
    Camera camera;
    camera.mjpegUrl = QStringLiteral("/cgi-bin/mjpg/video.cgi?subtype=1");
    camera.rtspUrl = QStringLiteral("/cam/realmonitor?channel=1&subtype=0");
    camera.snapshotUrl = QStringLiteral("/cgi-bin/snapshot.cgi");
    return camera;
}

QList<Camera> Camera::listFromSettings(const QList<SystemSetting> &settings)
{
    QList<Camera> cameras;
    for (const SystemSetting &setting : settings) {
        if (setting.key == settingKey()) {
            cameras.append(listFromValue(setting.value));
        }
    }
    return cameras;
}

QList<Camera> Camera::listFromValue(const QString &value)
{
    QList<Camera> cameras;
    const QStringList entries = value.split(entrySeparator);
    for (const QString &entry : entries) {
        const QStringList fields = entry.split(fieldSeparator);
        if (fields.size() < shortestEntry) {
            continue;
        }
        Camera camera;
        camera.name = fields.at(0);
        camera.ip = fields.at(1);
        camera.mjpegPort = fields.at(2);
        camera.rtspPort = fields.at(3);
        if (fields.size() >= fullEntry) {
            camera.mjpegUrl = fields.at(4);
            camera.rtspUrl = fields.at(5);
            camera.username = fields.at(6);
            camera.password = fields.at(7);
            camera.snapshotUrl = fields.at(8);
        }
        cameras.append(camera);
    }
    return cameras;
}

QString Camera::listToValue(const QList<Camera> &cameras)
{
    QStringList entries;
    entries.reserve(cameras.size());
    for (const Camera &camera : cameras) {
        entries.append(QStringList { camera.name, camera.ip, camera.mjpegPort, camera.rtspPort, camera.mjpegUrl,
            camera.rtspUrl, camera.username, camera.password, camera.snapshotUrl }
                           .join(fieldSeparator));
    }
    return entries.join(entrySeparator);
}

bool Camera::fitsListValue(const QString &field)
{
    return !field.contains(fieldSeparator) && !field.contains(QLatin1Char('|'));
}

nlohmann::ordered_json Camera::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = JsonWrite::text(name);
    json["ip"] = JsonWrite::text(ip);
    json["mjpeg_port"] = JsonWrite::text(mjpegPort);
    json["rtsp_port"] = JsonWrite::text(rtspPort);
    json["mjpeg_url"] = JsonWrite::text(mjpegUrl);
    json["rtsp_url"] = JsonWrite::text(rtspUrl);
    json["username"] = JsonWrite::text(username);
    json["password"] = JsonWrite::text(password);
    json["snapshot_url"] = JsonWrite::text(snapshotUrl);
    return json;
}
