#pragma once

#include "models/camera.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

class LuvoTextFieldDefault;
class QPushButton;

// The editor of one camera, shown in the expanded row of the system settings screen's camera
// table: its nine fields as text fields, the password hidden until revealed, and "Apply", which
// hands the edited camera back. Nothing reaches the logger from here.
class CameraEditForm : public QWidget
{
    Q_OBJECT

public:
    // The row holds the camera's fields under the keys of Camera::toJson.
    CameraEditForm(
        const QVariantMap &row, std::function<void(const Camera &camera)> onApply, QWidget *parent = nullptr);

    // The camera the fields describe now.
    Camera camera() const;

private:
    void apply();

    std::function<void(const Camera &camera)> m_onApply;
    LuvoTextFieldDefault *m_name;
    LuvoTextFieldDefault *m_ip;
    LuvoTextFieldDefault *m_mjpegPort;
    LuvoTextFieldDefault *m_rtspPort;
    LuvoTextFieldDefault *m_mjpegUrl;
    LuvoTextFieldDefault *m_rtspUrl;
    LuvoTextFieldDefault *m_username;
    LuvoTextFieldDefault *m_password;
    LuvoTextFieldDefault *m_snapshotUrl;
    QPushButton *m_applyButton;
};
