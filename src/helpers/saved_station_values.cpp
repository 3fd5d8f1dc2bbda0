/*
 * Turns what a station's logger reports into the rows a saved station keeps. visit() logs in and
 * then runs readCurrentData() on the request thread, and readCurrentData() asks for the device
 * status and then the instant values; each step stops at the first failure. newStation() builds a
 * fresh station row from the settings and an optional status, sharing applyStatus() with
 * refreshes. instantValues() stamps each reported value with the station's uuid.
 */
#include "helpers/saved_station_values.h"

#include "api/device_manager/authentication_requests.h"
#include "api/device_manager/status_requests.h"
#include "api/http/request_thread.h"
#include "helpers/battery_percentage.h"

#include <cmath>

QCoro::Task<Result<SavedStationValues::CurrentData>> SavedStationValues::readCurrentData(
    QString baseAddress, QString token, RequestCanceller *canceller)
{
    // Both requests go out before either reply is decoded, so a status reply that cannot be read
    // is reported only after the instant values have also come back.
    const Result<DeviceStatusResponse> status = co_await fetchDeviceStatus(baseAddress, token, canceller);
    if (!status) {
        co_return failure(status.error());
    }
    const Result<InstantValuesResponse> instants = co_await fetchInstantValueList(baseAddress, token, canceller);
    if (!instants) {
        co_return failure(instants.error());
    }
    Result<std::optional<DeviceStatus>> deviceStatus = status->getStatus();
    if (!deviceStatus) {
        co_return failure(deviceStatus.error());
    }
    Result<QList<InstantValue>> values = instants->getInstantValues();
    if (!values) {
        co_return failure(values.error());
    }
    co_return CurrentData { std::move(*deviceStatus), std::move(*values) };
}

QFuture<Result<SavedStationValues::Visit>> SavedStationValues::visit(
    QString baseAddress, QString username, QString password, RequestCanceller *canceller)
{
    return RequestThread::call<Result<Visit>>(
        [baseAddress = std::move(baseAddress), username = std::move(username),
            password = std::move(password)](RequestCanceller *stop) -> QCoro::Task<Result<Visit>> {
            // The captures live as long as the routine: the request thread keeps this function
            // until the routine has ended.
            const Result<LoginResponse> login = co_await fetchLogin(baseAddress, username, password, stop);
            if (!login) {
                co_return failure(login.error());
            }
            // The token of this login is what authorises the two reads that follow; a refused
            // login never reaches them.
            QCoro::Task<Result<CurrentData>> reading = readCurrentData(baseAddress, login->token, stop);
            Result<CurrentData> current = co_await std::move(reading);
            if (!current) {
                co_return failure(current.error());
            }
            co_return Visit { *login, std::move(*current) };
        },
        canceller);
}

int SavedStationValues::batteryPercentage(double volts)
{
    // A voltage for which externalBatteryPercent() gives no figure counts as 0; any other figure
    // is cut towards zero, so 57.9 becomes 57.
    return int(std::trunc(externalBatteryPercent(volts).value_or(0.0)));
}

MCStation SavedStationValues::newStation(const QString &ip, const QString &username, const QString &password,
    const StationSettings &settings, const std::optional<DeviceStatus> &status, const QDateTime &now)
{
    MCStation station;
    station.isActive = 0;
    station.username = username;
    station.password = password;
    station.ip = ip;
    station.stationCode = settings.code;
    station.stationName = settings.name;
    station.qduRbn = settings.qduRbn;
    station.uuid = settings.uuid;
    station.lastConnectionTime = now;
    // These three keep "N/A" only when the logger gave no status, and latitude and longitude are
    // then left as the row's defaults.
    station.gsmQuality = QStringLiteral("N/A");
    station.bataryVoltage = QStringLiteral("N/A");
    station.phoneNumber = QStringLiteral("N/A");
    if (status) {
        applyStatus(station, *status);
        // The phone number is set only here, so applyStatus() on a later refresh leaves a stored
        // number alone.
        station.phoneNumber = status->gsmNumber;
    }
    return station;
}

void SavedStationValues::applyStatus(MCStation &station, const DeviceStatus &status)
{
    // The signal is cut towards zero, so -71.6 is stored as "-71"; the battery field receives the
    // percentage text, not the voltage.
    station.gsmQuality = QString::number(qint64(std::trunc(status.gsmSignal)));
    station.bataryVoltage = QString::number(batteryPercentage(status.externalBatteryVoltage));
    station.latitude = status.coordinate.latitude;
    station.longitude = status.coordinate.longitude;
}

QList<MCInstantValue> SavedStationValues::instantValues(const QList<InstantValue> &values, const QString &uuid)
{
    QList<MCInstantValue> saved;
    saved.reserve(values.size());
    for (const InstantValue &value : values) {
        saved.append(
            MCInstantValue { value.measurementCodeId, value.value, value.measurementUnitId, value.name, uuid });
    }
    return saved;
}
