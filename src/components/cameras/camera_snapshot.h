#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>

class RequestCanceller;

// One still picture from a camera, asked for with its digest credentials and written to a new
// file in the images folder. Only a successful reply (200-299) whose bytes decode as a picture is
// written, never over an earlier file; the bytes are kept exactly as they came. Waiting for the
// reply head is limited by TimerInterval::SnapshotReplyHead, the whole body's time by
// TimerInterval::SnapshotBody and every pause in it by TimerInterval::SnapshotBodyIdle, so that a
// camera trickling its picture cannot hold it for longer; the body's size is limited by
// maximumBytes.
namespace CameraSnapshot {

inline constexpr qint64 maximumBytes = 32 * 1024 * 1024;

struct Outcome
{
    // The file written; empty after a failure.
    QString path;
    QString error;
    // The reply head did not come in time.
    bool timedOut = false;
    // The failure came after the body had started.
    bool duringBody = false;
};

struct Progress
{
    // Called once, when the body starts.
    std::function<void(qint64 totalBytes)> bodyStarted;
    // Called for every arrival of bytes.
    std::function<void(qint64 receivedBytes)> received;
};

// "<camera>_image_yyyy_MM_dd_HH_mm_ss.png" in the folder, the camera's name made a plain file
// name part; "_2", "_3"... before the ending when that name is taken.
QString newFileName(const QString &folder, const QString &cameraName, const QDateTime &localTime);

// The canceller, when given, ends the snapshot at once (its screen closed): it then fails with
// connectionErrorText().
QCoro::Task<Outcome> take(QUrl url, QString username, QString password, QString folder, QString cameraName,
    Progress progress, RequestCanceller *canceller = nullptr);

} // namespace CameraSnapshot
