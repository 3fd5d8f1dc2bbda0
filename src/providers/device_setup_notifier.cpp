#include "providers/device_setup_notifier.h"

#include "extension/extended_date_time.h"

#include <QDateTime>

DeviceSetupNotifier::DeviceSetupNotifier(QObject *parent)
    : QObject(parent)
    , m_setupDetail(getDefaultDeviceSetupDetail())
{ }

nlohmann::ordered_json DeviceSetupNotifier::getDefaultDeviceSetupDetail()
{
    using Json = nlohmann::ordered_json;
    Json setup = Json::object();
    setup["description"] = "";
    setup["end_of_day_time"] = "20:59:00Z";
    setup["is_active"] = false;
    setup["save_sensor_error_as_record"] = false;
    setup["setup_id"] = "";
    setup["timestamp"] = ExtendedDateTime::toSecondsSinceEpoch(QDateTime::currentDateTime());
    setup["wait_for_exact_time"] = true;

    Json detail = Json::object();
    detail["setup"] = std::move(setup);
    detail["sensors"] = Json::array();
    detail["virtual_sensors"] = Json::array();
    detail["channels"] = Json::array();
    return detail;
}
