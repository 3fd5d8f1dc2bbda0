// Feeds arbitrary bytes, read as a JSON reply, to every decoder and positional getter of the
// status, record and setup models. A decoder may refuse anything; it must never crash, hang, or
// trip a sanitizer, and whatever it accepts must be written back into something it reads again
// as the same model.

#include "apimodels/device_key_value_table_file_response.h"
#include "apimodels/device_setup_detail.h"
#include "apimodels/device_status_response.h"
#include "apimodels/instant_values_response.h"
#include "apimodels/json_read.h"
#include "apimodels/record_setup_info_response.h"
#include "apimodels/records_response.h"
#include "apimodels/station_settings.h"
#include "apimodels/totalizer_endex_data.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

using Json = nlohmann::ordered_json;

// A model that reads must read again, as the same, from what its writer gives.
template <typename Model> void readAndWriteBack(const Json &value)
{
    const Result<Model> model = Model::fromJson(value);
    if (!model) {
        return;
    }
    const Result<Model> again = Model::fromJson(model->toJson());
    if (!again || !(*again == *model)) {
        std::abort();
    }
}

template <typename Model> void writeEach(const Result<QList<Model>> &models)
{
    if (models) {
        for (const Model &model : *models) {
            (void)model.toJson().dump();
        }
    }
}

void positional(const Json &value)
{
    DeviceStatusResponse status;
    status.status = value;
    (void)status.getStatus();

    InstantValuesResponse instants;
    instants.instants = value;
    instants.alarms = value;
    writeEach(instants.getInstantValues());
    writeEach(instants.getActiveAlarms());

    RecordSetupInfoResponse setups;
    setups.setups = value;
    writeEach(setups.getRecordSetups());

    RecordsResponse records;
    records.records = value;
    writeEach(records.getRecords());

    DeviceKeyValueTableFileResponse files;
    files.files = value;
    writeEach(files.getDeviceKeyValueTableFile());
}

void replies(const Json &value)
{
    if (const Result<DeviceStatusResponse> status = DeviceStatusResponse::fromJson(value)) {
        (void)status->getStatus();
    }
    if (const Result<InstantValuesResponse> instants = InstantValuesResponse::fromJson(value)) {
        writeEach(instants->getInstantValues());
        writeEach(instants->getActiveAlarms());
    }
    if (const Result<RecordSetupInfoResponse> setups = RecordSetupInfoResponse::fromJson(value)) {
        writeEach(setups->getRecordSetups());
    }
    if (const Result<RecordsResponse> records = RecordsResponse::fromJson(value)) {
        writeEach(records->getRecords());
    }
    if (const Result<DeviceKeyValueTableFileResponse> files = DeviceKeyValueTableFileResponse::fromJson(value)) {
        writeEach(files->getDeviceKeyValueTableFile());
    }
    readAndWriteBack<StationSettings>(value);
    readAndWriteBack<DeviceSetupDetail>(value);
    readAndWriteBack<DeviceSetup>(value);
    readAndWriteBack<DeviceSensor>(value);
    readAndWriteBack<DeviceVirtualSensor>(value);
    readAndWriteBack<DeviceChannel>(value);
    readAndWriteBack<TotalizerEndexData>(value);
    writeEach(JsonRead::readEach(value, QStringLiteral("list"), &DeviceSetup::fromJson));
    writeEach(JsonRead::readEach(value, QStringLiteral("list"), &TotalizerEndexData::fromJson));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Result<Json> value
        = JsonRead::parse(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!value) {
        return 0;
    }
    replies(*value);
    positional(*value);
    // The getters also meet the lists inside a reply object.
    if (value->is_object()) {
        for (const auto &[key, member] : value->items()) {
            positional(member);
        }
    }
    return 0;
}
