#pragma once

#include "fake_http.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <chrono>
#include <optional>

// An IP camera behind the fake logger's address: a snapshot and an MJPEG stream, both behind HTTP
// digest authentication. A test that needs a camera starts a second FakeLogger and reaches the
// camera on that one's port, as the application reaches a camera on its own port of the logger.
struct FakeIpCameraState
{
    QString username = QStringLiteral("admin");
    QString password = QStringLiteral("camera-secret");
    QByteArray realm = QByteArrayLiteral("Login to camera");
    // "MD5" or "SHA-256".
    QByteArray algorithm = QByteArrayLiteral("MD5");
    // The challenge sent with every 401; empty: the default digest challenge. Tests put other
    // schemes here ("Basic realm=...").
    QByteArray challenge;
    // The digest challenge folded onto a second header line (obsolete line folding), as older
    // cameras send it.
    bool foldedChallenge = false;

    QByteArray snapshot;
    // The stream's JPEG frames, sent one every `frameInterval` (0: as fast as the client takes
    // them); with `endlessStream` they start over until the client goes.
    QList<QByteArray> frames;
    std::chrono::milliseconds frameInterval { 40 };
    bool endlessStream = true;
    // Whether each part of the stream announces its Content-Length; some cameras send none.
    bool announceLength = true;
    // A Content-Length other than the frame's own size, by the frame's index: a camera whose part
    // announces far more than it sends, or less than its picture.
    QMap<int, qint64> announcedLengths;
    // The bytes of every stream sent so far; read from any thread.
    std::shared_ptr<std::atomic<qint64>> streamedBytes = std::make_shared<std::atomic<qint64>>(0);

    // How many 401 answers were sent.
    int challengesSent = 0;
    // Given instead of the snapshot or the stream to a request whose digest answer is right: a
    // camera that misbehaves only once the client has logged in (endless header lines, a
    // chunk-size or status line that never ends).
    std::optional<FakeResponse> authorizedAnswer;

    FakeIpCameraState();

    // The 401 answer to a request whose Authorization is missing or wrong; none for a request
    // that carries a right digest answer to one of the challenges sent.
    std::optional<FakeResponse> refusal(const FakeRequest &request);

    // The stream as a camera sends it: multipart/x-mixed-replace, one part per frame.
    FakeResponse stream() const;

private:
    QByteArray digest(const QByteArray &text) const;

    QList<QByteArray> m_nonces;
};
