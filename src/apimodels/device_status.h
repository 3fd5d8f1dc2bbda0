#pragma once

#include "apimodels/coordinate.h"
#include "apimodels/network_interface.h"
#include "apimodels/storage_status.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The logger's power, door, recording, position, network, storage and GSM state.
// Built from the positional "status" array; it has no JSON form of its own.
struct DeviceStatus
{
    bool isRecordActive = false;
    bool isPanelDoorOpen = false;
    QDateTime lastDoorOpening;
    bool isSolarPanelConnected = false;
    double solarPanelVoltage = 0.0;
    double internalBatteryVoltage = 0.0;
    double externalBatteryVoltage = 0.0;
    double gsmSignal = 0.0;
    Coordinate coordinate;
    QList<NetworkInterface> networkInterfaces;
    QList<StorageStatus> storages;
    QString gsmNumber;

    bool operator==(const DeviceStatus &) const = default;
};
