/*
 * Reads and writes a whole setup document. The "setup" object is a DeviceSetup, and the three
 * lists each go through their model's fromJson and toJson.
 */
#include "apimodels/device_setup_detail.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_lists.h"
#include "apimodels/json_read.h"

using namespace JsonRead;

Result<DeviceSetupDetail> DeviceSetupDetail::fromJson(const nlohmann::ordered_json &json)
{
    DeviceSetupDetail detail;
    JsonFields fields;
    // The setup member is looked up alone and its failure returned at once, since
    // DeviceSetup::fromJson needs the object to read from.
    const Result<const Json *> setup = member(json, "setup");
    if (!setup) {
        return failure(setup.error());
    }
    // A bad header or a bad element of any list fails the whole document through JsonFields.
    fields.take(DeviceSetup::fromJson(**setup), detail.setup)
        .take(readModelList(json, "sensors", &DeviceSensor::fromJson), detail.sensors)
        .take(readModelList(json, "virtual_sensors", &DeviceVirtualSensor::fromJson), detail.virtualSensors)
        .take(readModelList(json, "channels", &DeviceChannel::fromJson), detail.channels);
    return fields.result(std::move(detail));
}

nlohmann::ordered_json DeviceSetupDetail::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["setup"] = setup.toJson();
    json["sensors"] = writeModelList(sensors);
    json["virtual_sensors"] = writeModelList(virtualSensors);
    json["channels"] = writeModelList(channels);
    return json;
}
