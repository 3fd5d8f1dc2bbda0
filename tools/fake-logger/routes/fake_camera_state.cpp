/*
 * Builds and keeps the fake camera's files. The constructor seeds three files one minute apart:
 * photo, video, photo. store gives each new file the next id, a UTC-stamped name and bytes from
 * FakeImages. toJson gives the listing form without the bytes.
 */
#include "routes/fake_camera_state.h"

#include "routes/fake_images.h"

#include <QDateTime>

FakeCameraState::FakeCameraState()
{
    store(1'700'000'300'000, 1);
    store(1'700'000'360'000, 2);
    store(1'700'000'420'000, 1);
}

const FakeCameraState::StoredFile &FakeCameraState::store(qint64 now, int fileType)
{
    const qint64 id = nextId++;
    // For example, a time of 1700000300000 ms gives the stamp 20231114_221820, so file 1 is named
    // photo_20231114_221820_1.jpg.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).toString(QStringLiteral("yyyyMMdd_HHmmss"));
    StoredFile file { id, now, fileType, QString(), QByteArray() };
    if (fileType == 2) {
        file.fileName = QStringLiteral("video_%1_%2.mp4").arg(stamp).arg(id);
        file.bytes = FakeImages::video();
    } else {
        file.fileName = QStringLiteral("photo_%1_%2.jpg").arg(stamp).arg(id);
        // The id picks the picture: odd ids get photo_1.jpg and even ids photo_2.jpg.
        file.bytes = FakeImages::photo(static_cast<int>(id));
    }
    storedFiles.append(file);
    return storedFiles.constLast();
}

nlohmann::ordered_json FakeCameraState::toJson(const StoredFile &file)
{
    return {
        { "id", file.id },
        { "created_at", file.createdAt },
        { "file_type", file.fileType },
        { "file_name", file.fileName.toStdString() },
    };
}
