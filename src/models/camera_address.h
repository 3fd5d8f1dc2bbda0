#pragma once

#include "common/result.h"
#include "models/camera.h"

#include <QString>
#include <QUrl>

// The addresses of a camera's streams and snapshots. Every camera is reached through the logger:
// the host is the logger's address as the user typed it, the port the camera's. Each part is set
// through QUrl's own setters, so no field can move text into another part of the address: the
// host must be a plain host name or IP address (no user or path of its own; a port typed with it
// belongs to the logger's interface and is left out), the port a whole number from 1 to 65535, the path (with its query) must start with "/", and the RTSP user
// name and password are percent-encoded. Anything else gives invalidText().
namespace CameraAddress {

// rtsp://user:password@host:rtspPort/rtspUrl. The address holds the password: never log it.
Result<QUrl> rtsp(const QString &deviceAddress, const Camera &camera);
// http://host:mjpegPort/mjpegUrl; the credentials go by digest authentication, not in the address.
Result<QUrl> mjpeg(const QString &deviceAddress, const Camera &camera);
// http://host:mjpegPort/snapshotUrl; the credentials go by digest authentication.
Result<QUrl> snapshot(const QString &deviceAddress, const Camera &camera);

// The failure text of a camera whose address cannot be formed.
QString invalidText();

} // namespace CameraAddress
