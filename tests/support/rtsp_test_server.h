#pragma once

#include <QList>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

// A real RTSP server on 127.0.0.1 for the camera player's tests: short videos made at test time
// with GStreamer and served by GStreamer's RTSP server library (tests/rtsp_server/serve_rtsp.py).
// Every step is bounded in time; the server ends with this object.
class RtspTestServer
{
public:
    struct Mount
    {
        QString path;
        QSize size;
        // How long the video runs, at five pictures a second.
        int seconds = 10;
    };

    RtspTestServer() = default;
    ~RtspTestServer();

    // Makes one video per mount and starts the server, with basic authentication when a user name
    // is given. Empty on success; otherwise why it could not (a missing tool is one reason a test
    // may skip for).
    QString start(const QList<Mount> &mounts, const QString &username = {}, const QString &password = {});

    quint16 port() const { return m_port; }
    // Freezes the server where it stands, connections open, or lets it go on: a camera that stalls
    // in the middle of its stream.
    void setStalled(bool stalled);
    // Whether start() failed because GStreamer or its RTSP server library is not installed.
    bool isMissingTools() const { return m_missingTools; }

private:
    QString makeVideo(const QString &path, QSize size, int seconds);

    QTemporaryDir m_folder;
    QProcess m_server;
    quint16 m_port = 0;
    bool m_missingTools = false;
    bool m_stalled = false;
};
