/*
 * Takes a camera picture as a coroutine: a digest-authenticated GET whose reply head must come in
 * time, a status check before any body is read, and a chunked read watched by a pause timer and a
 * whole-body timer and capped in size. The bytes must decode as an image before a file name that
 * is not yet taken is chosen and written through QSaveFile. Every failure goes through failed(),
 * which marks whether the body had started; timedOut is set only when the head never came.
 * Progress gets the announced length once, then the running total after each chunk.
 */
#include "components/cameras/camera_snapshot.h"

#include "api/http/digest_http_client.h"
#include "api/http/failure_texts.h"
#include "api/http/request_canceller.h"
#include "common/timer_intervals.h"
#include "helpers/safe_file_name.h"
#include "l10n/app_localizations.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QTimer>

namespace CameraSnapshot {

namespace {

// Both literals are UTF-8; trEn chooses the Turkish or English one.
QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// A failure never carries a path, so an empty path tells the caller nothing was written.
Outcome failed(const QString &error, bool duringBody = false)
{
    return { .path = {}, .error = error, .timedOut = false, .duringBody = duringBody };
}

} // namespace

QString newFileName(const QString &folder, const QString &cameraName, const QDateTime &localTime)
{
    const QString stem = safeFileNameComponent(cameraName) + QStringLiteral("_image_")
        + localTime.toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
    QString name = stem + QStringLiteral(".png");
    // The first name has no number; when "x.png" exists, "x_2.png" is tried, then "x_3.png", and
    // so on, checked only at the moment of the call.
    for (int number = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++number) {
        name = stem + QStringLiteral("_%1.png").arg(number);
    }
    return name;
}

QCoro::Task<Outcome> take(QUrl url, QString username, QString password, QString folder, QString cameraName,
    Progress progress, RequestCanceller *canceller)
{
    // Cancelled before starting: no request is sent, and the text is the same one a cancel during
    // the connection gives.
    if (canceller && canceller->isCancelled()) {
        co_return failed(connectionErrorText());
    }
    DigestHttpClient client(username, password);
    // The client is local to the coroutine, so its connection ends when the snapshot ends.
    if (canceller) {
        // Ends whatever is under way: the wait for the head, or the body's.
        QObject::connect(canceller, &RequestCanceller::cancelled, &client, &DigestHttpClient::close);
    }
    const std::chrono::milliseconds headLimit = TimerIntervals::interval(TimerInterval::SnapshotReplyHead);
    StreamOpening opening = co_await client.get(url, headLimit);
    if (!opening.reply) {
        // A head timeout carries no error text, only the flag, so the caller can word it itself.
        if (opening.failure == StreamFailure::TimedOut) {
            co_return Outcome { .path = {}, .error = {}, .timedOut = true, .duringBody = false };
        }
        switch (opening.failure) {
        case StreamFailure::Unanswerable:
            co_return failed(
                text("Kameranın kimlik doğrulaması yanıtlanamadı", "The camera's authentication cannot be answered"));
        case StreamFailure::Refused:
            co_return failed(opening.refusal);
        case StreamFailure::TimedOut:
        // A cancel closes the client, which ends here as Closed and shares the plain connection
        // text.
        case StreamFailure::Closed:
        case StreamFailure::Connection:
            break;
        }
        co_return failed(connectionErrorText());
    }
    const std::unique_ptr<StreamedReply> reply = std::move(opening.reply);
    // An error page is no picture: it is refused before its body is read.
    if (reply->status() < 200 || reply->status() > 299) {
        co_return failed(text("Kamera %1 durumuyla yanıt verdi", "The camera answered with status %1").arg(reply->status()));
    }
    // A reply without an announced length reports a total of 0.
    progress.bodyStarted(reply->announcedLength().value_or(0));

    // A body that stops arriving is ended, not waited for for ever, and so is one that trickles:
    // each byte ends a pause, but none extends the time the whole body may take.
    enum class Ended { No, Stalled, TooSlow };
    Ended ended = Ended::No;
    QTimer idle;
    idle.setSingleShot(true);
    // The timers and their lambdas live as long as the coroutine; `ended` records which one
    // aborted, since the read then fails without saying why.
    QObject::connect(&idle, &QTimer::timeout, [&reply, &ended] {
        ended = Ended::Stalled;
        reply->abort();
    });
    QTimer whole;
    whole.setSingleShot(true);
    QObject::connect(&whole, &QTimer::timeout, [&reply, &ended] {
        ended = Ended::TooSlow;
        reply->abort();
    });
    whole.start(TimerIntervals::interval(TimerInterval::SnapshotBody));
    const std::chrono::milliseconds idleLimit = TimerIntervals::interval(TimerInterval::SnapshotBodyIdle);
    QByteArray bytes;
    while (true) {
        // Restarted before each read and stopped after it, so it times only the pause between
        // arrivals; `whole` was started once, for the entire body.
        idle.start(idleLimit);
        const Result<ReplyBytes> chunk = co_await reply->read();
        idle.stop();
        if (!chunk) {
            switch (ended) {
            case Ended::Stalled:
                co_return failed(
                    text("Kamera görüntüyü göndermeyi bıraktı", "The camera stopped sending the picture"), true);
            case Ended::TooSlow:
                co_return failed(
                    text("Kamera görüntüyü zamanında gönderemedi", "The camera did not send the picture in time"),
                    true);
            case Ended::No:
                break;
            }
            // Neither timer fired: the read's own error is given, such as the connection closing.
            co_return failed(chunk.error(), true);
        }
        // An empty chunk marks the end of the body.
        if (chunk->bytes.isEmpty()) {
            break;
        }
        // Checked before appending, so no more than maximumBytes is ever held: exactly 32 MiB is
        // taken, one byte more is refused.
        if (bytes.size() + chunk->bytes.size() > maximumBytes) {
            co_return failed(text("Görüntü çok büyük", "The picture is too large"), true);
        }
        bytes += chunk->bytes;
        progress.received(bytes.size());
    }
    // Decoding only tests the bytes; the file gets the bytes as they came, not a re-encoded image.
    if (QImage::fromData(bytes).isNull()) {
        co_return failed(text("Kameranın yanıtı bir görüntü değil", "The camera's answer is not a picture"), true);
    }
    const Result<QString> path
        = filePathInFolder(folder, newFileName(folder, cameraName, QDateTime::currentDateTime()));
    if (!path) {
        co_return failed(path.error(), true);
    }
    // Whole or not at all: a failed write leaves no broken picture behind.
    QSaveFile file(*path);
    // The file appears only on commit; any failed step leaves no file under that name.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        co_return failed(file.errorString(), true);
    }
    co_return Outcome { .path = *path, .error = {}, .timedOut = false, .duringBody = false };
}

} // namespace CameraSnapshot
