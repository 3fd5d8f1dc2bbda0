/*
 * Reads the device status reply and keeps its "status" array as it came. getStatus later turns the
 * array into a DeviceStatus. Positions 0 to 8 hold the flags, the door time, the voltages, the GSM
 * signal and a two-item coordinate. Positions 9 and 10 hold lists of network interfaces and
 * storages, and an optional position 11 holds the GSM number. A short or absent array gives no
 * status rather than a failure.
 */
#include "apimodels/device_status_response.h"

#include "apimodels/json_fields.h"
#include "apimodels/json_read.h"

using namespace JsonRead;

namespace {

// Positions 0 to 10 must be there; a twelfth item is read as the GSM number.
constexpr std::size_t statusLength = 11;

// One interface is a two-item array: name, then address.
Result<NetworkInterface> readNetworkInterface(const Json &element)
{
    NetworkInterface networkInterface;
    JsonFields fields;
    fields.take(readStringAt(element, 0), networkInterface.name)
        .take(readStringAt(element, 1), networkInterface.address);
    return fields.result(std::move(networkInterface));
}

// One storage is a three-item array: name, then total and free megabytes as reals.
Result<StorageStatus> readStorage(const Json &element)
{
    StorageStatus storage;
    JsonFields fields;
    fields.take(readStringAt(element, 0), storage.name)
        .take(readRealAt(element, 1), storage.totalMb)
        .take(readRealAt(element, 2), storage.freeMb);
    return fields.result(std::move(storage));
}

} // namespace

Result<DeviceStatusResponse> DeviceStatusResponse::fromJson(const nlohmann::ordered_json &json)
{
    // "status" is kept without a type check; a reply without it still succeeds.
    const Result<const Json *> status = optionalMember(json, "status");
    if (!status) {
        return failure(status.error());
    }
    DeviceStatusResponse response;
    // A missing "status" is stored as JSON null, which getStatus reports as no status.
    response.status = *status ? **status : Json();
    return response;
}

nlohmann::ordered_json DeviceStatusResponse::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["status"] = status;
    return json;
}

Result<std::optional<DeviceStatus>> DeviceStatusResponse::getStatus() const
{
    // Example: an array of 10 items, or an object, gives an empty optional with success, not a
    // failure.
    if (!status.is_array() || status.size() < statusLength) {
        return std::optional<DeviceStatus>();
    }
    DeviceStatus deviceStatus;
    JsonFields fields;
    Json networkInterfaces;
    Json storages;
    Json coordinate;
    // The two nested lists are read first. Their items are parsed only if both lists read, since
    // on failure the Json holders stay null.
    fields.take(readListAt(status, 9), networkInterfaces).take(readListAt(status, 10), storages);
    if (fields.ok()) {
        fields.take(readPositional(networkInterfaces, 2, readNetworkInterface), deviceStatus.networkInterfaces)
            .take(readPositional(storages, 3, readStorage), deviceStatus.storages);
    }
    // Example: with 12 items, position 11 is read as text. With exactly 11, the number is "N/A".
    if (status.size() > statusLength) {
        fields.take(readStringAt(status, statusLength), deviceStatus.gsmNumber);
    } else {
        deviceStatus.gsmNumber = QStringLiteral("N/A");
    }
    fields.take(readBoolAt(status, 0), deviceStatus.isRecordActive)
        .take(readBoolAt(status, 1), deviceStatus.isPanelDoorOpen)
        .take(readSecondsTimeAt(status, 2), deviceStatus.lastDoorOpening)
        .take(readBoolAt(status, 3), deviceStatus.isSolarPanelConnected)
        .take(readRealAt(status, 4), deviceStatus.solarPanelVoltage)
        .take(readRealAt(status, 5), deviceStatus.internalBatteryVoltage)
        .take(readRealAt(status, 6), deviceStatus.externalBatteryVoltage)
        .take(readRealAt(status, 7), deviceStatus.gsmSignal)
        .take(readListAt(status, 8), coordinate);
    // The coordinate's two reals are read only when every take so far succeeded, so coordinate is
    // known to hold the list from position 8.
    if (fields.ok()) {
        fields.take(readRealAt(coordinate, 0), deviceStatus.coordinate.latitude)
            .take(readRealAt(coordinate, 1), deviceStatus.coordinate.longitude);
    }
    // Any failed read, nested or top-level, fails the whole status, not just that field.
    if (!fields.ok()) {
        return failure(fields.error());
    }
    return std::optional<DeviceStatus>(std::move(deviceStatus));
}
