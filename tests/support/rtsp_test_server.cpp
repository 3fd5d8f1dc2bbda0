/*
 * Runs a local RTSP server as a child process of the system Python for the length of a test,
 * serving AVI files that gst-launch-1.0 renders into a temporary folder. start() makes one video
 * per mount, launches the script with mount, credential and lifetime arguments, then reads its
 * output until it reports its port. setStalled pauses and resumes the process with POSIX signals,
 * and the destructor resumes it before shutting it down, since a stopped process cannot react to
 * its input closing. Tool failures set m_missingTools so tests can skip instead of failing.
 */
#include "rtsp_test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <signal.h>

namespace {

// Upper bound for each external step: making one video, starting the server and waiting for its
// port line.
constexpr int toolLimitMs = 30000;
// The system's own interpreter: python3-gi is installed for it, not for any other.
const QString systemPython = QStringLiteral("/usr/bin/python3");

} // namespace

RtspTestServer::~RtspTestServer()
{
    if (m_server.state() == QProcess::NotRunning) {
        return;
    }
    setStalled(false);
    // The server ends when its input closes; a stuck one is killed.
    m_server.closeWriteChannel();
    // Three seconds for a clean exit, then another three after the kill so the process has ended
    // before the QProcess member is destroyed.
    if (!m_server.waitForFinished(3000)) {
        m_server.kill();
        m_server.waitForFinished(3000);
    }
}

void RtspTestServer::setStalled(bool stalled)
{
    // A signal is sent only on a real change while running, so m_stalled matches the process and
    // the destructor sends SIGCONT only to a process stopped here.
    if (stalled != m_stalled && m_server.state() == QProcess::Running) {
        ::kill(pid_t(m_server.processId()), stalled ? SIGSTOP : SIGCONT);
        m_stalled = stalled;
    }
}

QString RtspTestServer::makeVideo(const QString &path, QSize size, int seconds)
{
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (launcher.isEmpty()) {
        m_missingTools = true;
        return QStringLiteral("gst-launch-1.0 is not installed");
    }
    // The test picture at five frames a second, JPEG pictures as RTP carries them.
    const QString caps = QStringLiteral("video/x-raw,format=I420,width=%1,height=%2,framerate=5/1")
                             .arg(size.width())
                             .arg(size.height());
    QProcess process;
    // Frames are seconds * 5 at a 5/1 framerate: a 10-second mount gives num-buffers=50.
    process.start(launcher,
        { QStringLiteral("-q"), QStringLiteral("videotestsrc"), QStringLiteral("num-buffers=%1").arg(seconds * 5), QStringLiteral("!"),
            caps, QStringLiteral("!"), QStringLiteral("jpegenc"), QStringLiteral("!"), QStringLiteral("avimux"),
            QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + path });
    // A timeout or a nonzero exit also counts as missing tools, so the test may skip; the returned
    // text carries the tool's standard error.
    if (!process.waitForFinished(toolLimitMs) || process.exitCode() != 0) {
        process.kill();
        m_missingTools = true;
        return QStringLiteral("gst-launch-1.0 could not make a video: ")
            + QString::fromLocal8Bit(process.readAllStandardError());
    }
    return {};
}

QString RtspTestServer::start(const QList<Mount> &mounts, const QString &username, const QString &password)
{
    // CTest names the checkout in STELVANE_SOURCE_DIR.
    const QString script
        = qEnvironmentVariable("STELVANE_SOURCE_DIR") + QStringLiteral("/tests/rtsp_server/serve_rtsp.py");
    if (!QFile::exists(script)) {
        return QStringLiteral("no RTSP server script at ") + script;
    }
    if (!QFile::exists(systemPython)) {
        m_missingTools = true;
        return QStringLiteral("no system Python");
    }
    QStringList arguments { script };
    for (qsizetype index = 0; index < mounts.size(); ++index) {
        // Each mount gets its own file in the temporary folder, passed as path=file: mount "/cam"
        // at index 0 gives --mount /cam=<folder>/video0.avi.
        const QString video = m_folder.filePath(QStringLiteral("video%1.avi").arg(index));
        const QString failure = makeVideo(video, mounts.at(index).size, mounts.at(index).seconds);
        if (!failure.isEmpty()) {
            return failure;
        }
        arguments << QStringLiteral("--mount") << mounts.at(index).path + QLatin1Char('=') + video;
    }
    if (!username.isEmpty()) {
        arguments << QStringLiteral("--user") << username << QStringLiteral("--password") << password;
    }
    arguments << QStringLiteral("--seconds") << QStringLiteral("120");
    m_server.start(systemPython, arguments);
    if (!m_server.waitForStarted(toolLimitMs)) {
        return QStringLiteral("the RTSP server did not start");
    }
    QElapsedTimer waited;
    waited.start();
    // Polls for a line of the form "port N"; other lines are read and dropped. For "port 8554" the
    // text after the five-character prefix makes the port 8554.
    while (waited.elapsed() < toolLimitMs) {
        if (m_server.canReadLine()) {
            const QByteArray line = m_server.readLine().trimmed();
            if (line.startsWith("port ")) {
                m_port = line.mid(5).toUShort();
                return {};
            }
        }
        // When no output came within half a second and the process has ended, its standard error
        // decides whether the failure counts as missing tools.
        if (!m_server.waitForReadyRead(500) && m_server.state() == QProcess::NotRunning) {
            const QString error = QString::fromLocal8Bit(m_server.readAllStandardError());
            // The library or its Python binding is missing.
            m_missingTools = error.contains(QStringLiteral("ModuleNotFoundError"))
                || error.contains(QStringLiteral("ValueError: Namespace"));
            return QStringLiteral("the RTSP server ended: ") + error;
        }
    }
    return QStringLiteral("the RTSP server did not say its port");
}
