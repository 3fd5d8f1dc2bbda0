#pragma once

#include "apimodels/system_setting.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// One IP camera of the station, as the logger keeps it in its camera list setting. Every field is
// text and kept exactly as written: ports are not checked here, paths hold path and query.
// The password is a secret: nothing prints a Camera (there is deliberately no debug output).
struct Camera
{
    QString name;
    // The camera's own address: shown and edited only; streams go through the logger's address.
    QString ip;
    QString mjpegPort;
    QString rtspPort;
    QString mjpegUrl;
    QString rtspUrl;
    QString username;
    QString password;
    QString snapshotUrl;

    // The system setting that holds the list.
    static QString settingKey() { return QStringLiteral("2IP_CAMERA_LIST"); }

    // A camera added by the user: nothing filled in but the three usual paths.
    static Camera newEntry();

    // The cameras of every camera list setting of the document, in document order.
    static QList<Camera> listFromSettings(const QList<SystemSetting> &settings);
    // The cameras of one list value: entries joined by "||", fields by ",". An entry of fewer than
    // four fields is skipped; one of four to eight has empty paths, user name and password;
    // fields after the ninth are ignored.
    static QList<Camera> listFromValue(const QString &value);
    // The list value of the cameras; the empty text for no camera.
    static QString listToValue(const QList<Camera> &cameras);

    // Whether a field reads back unchanged from a list value: the format has no escape, so ","
    // and "|" would split it.
    static bool fitsListValue(const QString &field);

    // The nine fields under "name", "ip", "mjpeg_port", "rtsp_port", "mjpeg_url", "rtsp_url",
    // "username", "password", "snapshot_url", in that order.
    nlohmann::ordered_json toJson() const;

    bool operator==(const Camera &other) const = default;
};
