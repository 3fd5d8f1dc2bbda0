#pragma once

#include <QByteArray>
#include <QString>

// The fake logger's firmware update service.
struct FakeFirmwareState
{
    // The password that the upload's "auth" field must carry.
    QString uploadPassword = QStringLiteral("update-secret");
    // The largest package accepted.
    qint64 maximumPackageBytes = 15 * 1024 * 1024;

    // The last accepted upload.
    QByteArray packageName;
    QByteArray package;
    QByteArray signatureName;
    QByteArray signature;
    int uploads = 0;

    // How often the service was started.
    int upgradeServiceStarts = 0;
};
