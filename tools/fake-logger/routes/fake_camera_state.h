#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

// The fake logger's own camera: the photos and videos it stores, and the power of its IP cameras.
struct FakeCameraState
{
    struct StoredFile
    {
        qint64 id = 0;
        // Milliseconds since 1970.
        qint64 createdAt = 0;
        // 1 photo, 2 video.
        int fileType = 1;
        QString fileName;
        QByteArray bytes = {};
    };

    QList<StoredFile> storedFiles;
    qint64 nextId = 1;
    // How often the IP cameras were asked to power on.
    int ipCameraPowerRequests = 0;

    FakeCameraState();

    // A new photo (JPEG) or video at `now`, as the take-picture and take-video commands store them.
    const StoredFile &store(qint64 now, int fileType);

    static nlohmann::ordered_json toJson(const StoredFile &file);
};
