// Feeds arbitrary bytes, read as a JSON reply, to every decoder and positional getter of the
// logger's models. A decoder may refuse anything; it must never crash, hang, or trip a sanitizer,
// and whatever it accepts must be written back into something it reads again as the same model.

#include "apimodels/alarm_settings_response.h"
#include "apimodels/device_key_value_table_file_response.h"
#include "apimodels/device_setup_detail.h"
#include "apimodels/device_status_response.h"
#include "apimodels/gate_controller_module.h"
#include "apimodels/gate_controller_module_detail.h"
#include "apimodels/gpio_values.h"
#include "apimodels/instant_values_response.h"
#include "apimodels/json_read.h"
#include "apimodels/login_response.h"
#include "apimodels/ravnet_settings.h"
#include "apimodels/record_setup_info_response.h"
#include "apimodels/records_response.h"
#include "apimodels/set_alarm_setting_request_params.h"
#include "apimodels/start_gate_move_to_target.h"
#include "apimodels/station_settings.h"
#include "apimodels/stored_image.h"
#include "apimodels/system_datetime.h"
#include "apimodels/system_logs.h"
#include "apimodels/system_settings_response.h"
#include "apimodels/system_user.h"
#include "apimodels/totalizer_endex_data.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace deviceModelsFuzz {

using Json = nlohmann::ordered_json;

// A model that reads must read again, as the same, from what its writer gives.
template <typename Model> void readAndWriteBack(const Json &value)
{
    const Result<Model> model = Model::fromJson(value);
    // A refused value ends the check without complaint, so only what the decoder accepts has to
    // survive the round trip.
    if (!model) {
        return;
    }
    // The second read starts from the writer's output, not from the fuzzed bytes, so a field the
    // writer drops or changes shows up as a failed read or as an unequal model.
    const Result<Model> again = Model::fromJson(model->toJson());
    if (!again || !(*again == *model)) {
        // The abort makes the fuzzer keep this input as a crash that can be replayed.
        std::abort();
    }
}

// The same for a model without a comparison of its own: it must write itself again the same.
template <typename Model> void readAndWriteBackAsJson(const Json &value)
{
    const Result<Model> model = Model::fromJson(value);
    if (!model) {
        return;
    }
    // With no operator== on the model, sameness is judged on what it writes: the first and second
    // writings must match exactly, and because Json is ordered_json the order of the keys counts
    // too.
    const Json written = model->toJson();
    const Result<Model> again = Model::fromJson(written);
    if (!again || again->toJson() != written) {
        std::abort();
    }
}

// A list whose read failed is skipped; each model of a good list is written and dumped to text,
// and the text is thrown away, so only the work of writing it is put to the test.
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
    // The raw value goes straight into each reply's fields, past the reply decoders, so the
    // getters meet any shape of JSON, not only one that a decoder let through.
    DeviceStatusResponse status;
    status.status = value;
    (void)status.getStatus();

    InstantValuesResponse instants;
    // Instants and alarms get the same value, so both getters read it in turn.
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

// Unlike positional(), each reply here is decoded first, and its getters run only on what the
// decoder accepted.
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
    // readEach reads the member named list through the decoder it is given, so the same value is
    // tried both as one model and as a list of them.
    writeEach(JsonRead::readEach(value, QStringLiteral("list"), &DeviceSetup::fromJson));
    writeEach(JsonRead::readEach(value, QStringLiteral("list"), &TotalizerEndexData::fromJson));

    readAndWriteBackAsJson<AlarmSettings>(value);
    readAndWriteBackAsJson<AlarmSettingsResponse>(value);
    readAndWriteBackAsJson<SetAlarmSettingRequestParams>(value);
    readAndWriteBackAsJson<GateControllerModule>(value);
    readAndWriteBackAsJson<GateControllerModuleDetail>(value);
    readAndWriteBackAsJson<StartGateMoveToTarget>(value);
    readAndWriteBackAsJson<GpioValues>(value);
    readAndWriteBackAsJson<LoginResponse>(value);
    readAndWriteBackAsJson<RavnetSettings>(value);
    readAndWriteBackAsJson<StoredImage>(value);
    readAndWriteBackAsJson<SystemDatetime>(value);
    readAndWriteBackAsJson<SystemLogs>(value);
    readAndWriteBackAsJson<SystemUser>(value);
    readAndWriteBackAsJson<SystemSettingsResponse>(value);
    // A settings reply that decodes also has its settings list read and written, on top of its
    // round trip above.
    if (const Result<SystemSettingsResponse> settings = SystemSettingsResponse::fromJson(value)) {
        writeEach(settings->getSystemSettings());
    }
    writeEach(JsonRead::readEach(value, QStringLiteral("list"), &StoredImage::fromJson));
    writeEach(JsonRead::readEach(value, QStringLiteral("list"), &SystemUser::fromJson));
    writeEach(JsonRead::readEach(value, QStringLiteral("list"), &SystemLogs::fromJson));
    writeEach(JsonRead::readEach(value, QStringLiteral("list"), &GateControllerModule::fromJson));
}

// Like positional() for the settings reply: run() calls it on the whole value and on each member
// of an object.
void positionalSettings(const Json &value)
{
    SystemSettingsResponse settings;
    settings.settings = value;
    writeEach(settings.getSystemSettings());
}

int run(const std::uint8_t *data, std::size_t size)
{
    // The bytes are copied into a QByteArray for the parser; input that does not parse as JSON
    // ends the run here as a pass.
    const Result<Json> value
        = JsonRead::parse(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!value) {
        return 0;
    }
    replies(*value);
    positional(*value);
    positionalSettings(*value);
    // The getters also meet the lists inside a reply object.
    if (value->is_object()) {
        // Only the positional getters see the members here; replies() has already had the whole
        // object.
        for (const auto &[key, member] : value->items()) {
            positional(member);
            positionalSettings(member);
        }
    }
    // Returning 0 for every input leaves a failed check to stop the run through std::abort.
    return 0;
}

} // namespace deviceModelsFuzz

#ifndef STELVANE_FUZZ_BODIES_ONLY
// This is built only when the bodies-only macro is not defined, so run() can be linked into
// another program without a second entry point.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    return deviceModelsFuzz::run(data, size);
}
#endif
