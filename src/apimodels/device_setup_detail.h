#pragma once

#include "apimodels/device_channel.h"
#include "apimodels/device_sensor.h"
#include "apimodels/device_setup.h"
#include "apimodels/device_virtual_sensor.h"
#include "common/result.h"

#include <QList>

#include <nlohmann/json.hpp>

// A whole setup document: header, physical sensors, virtual sensors and channels.
struct DeviceSetupDetail
{
    DeviceSetup setup;
    QList<DeviceSensor> sensors;
    QList<DeviceVirtualSensor> virtualSensors;
    QList<DeviceChannel> channels;

    static Result<DeviceSetupDetail> fromJson(const nlohmann::ordered_json &json);
    // Also the snapshot taken when editing of a setup begins.
    nlohmann::ordered_json toJson() const;

    bool operator==(const DeviceSetupDetail &) const = default;
};
