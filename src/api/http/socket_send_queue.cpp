#include "api/http/socket_send_queue.h"

#include <QAbstractSocket>

#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

namespace {

#ifndef Q_OS_LINUX
// Enough for a fast link's round trip, little for a slow one's time limits.
constexpr int smallSendBufferBytes = 64 * 1024;
#endif

} // namespace

namespace SocketSendQueue {

void prepare(QAbstractSocket *socket)
{
#ifdef Q_OS_LINUX
    // The system tells the unacknowledged bytes: its buffer keeps the size it tunes for the link.
    Q_UNUSED(socket);
#else
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, smallSendBufferBytes);
#endif
}

qint64 unacknowledgedBytes(const QAbstractSocket *socket)
{
#ifdef Q_OS_LINUX
    const qintptr descriptor = socket->socketDescriptor();
    int queued = 0;
    if (descriptor < 0 || ::ioctl(int(descriptor), SIOCOUTQ, &queued) != 0) {
        return 0;
    }
    return std::max(queued, 0);
#else
    Q_UNUSED(socket);
    return 0;
#endif
}

} // namespace SocketSendQueue
