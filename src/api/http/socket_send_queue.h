#pragma once

#include <QtGlobal>

class QAbstractSocket;

// What a connection's peer has taken of the bytes written to it. The system keeps written bytes in
// the connection's send buffer until the peer acknowledges them, and that buffer grows to megabytes:
// counted from the writes alone, a slow upload seems to have gone long before the peer has it.
namespace SocketSendQueue {

// Once connected: where the system cannot tell how much of its send buffer is unacknowledged, the
// buffer is kept small, so that what it took is close to what the peer took.
void prepare(QAbstractSocket *socket);

// Bytes written to the connected socket that the peer has not acknowledged yet (not sent, or sent
// and not acknowledged); 0 where the system does not tell.
qint64 unacknowledgedBytes(const QAbstractSocket *socket);

} // namespace SocketSendQueue
