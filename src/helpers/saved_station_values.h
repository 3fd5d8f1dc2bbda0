#pragma once

#include "apimodels/device_status.h"
#include "apimodels/instant_value.h"
#include "apimodels/login_response.h"
#include "apimodels/station_settings.h"
#include "common/result.h"
#include "database/mc_instant_value.h"
#include "database/mc_station.h"

#include <QCoro/QCoroTask>

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

class RequestCanceller;

// What a saved station keeps of what its logger reported: the row of a station just added, the
// status figures a refresh brings, and the instant values in their saved form.
namespace SavedStationValues {

// What one visit to a logged-in station brings: its device status (none when it reports no
// readable one) and its instant values.
struct CurrentData
{
    std::optional<DeviceStatus> status;
    QList<InstantValue> instantValues;
};

// Reads the device status and then the instant values; fails with the first request's failure
// text or when a reply cannot be decoded. A canceller of the calling thread, when given, stops it.
QCoro::Task<Result<CurrentData>> readCurrentData(
    QString baseAddress, QString token, RequestCanceller *canceller = nullptr);

// What a visit to a saved station brings: its login and its current data.
struct Visit
{
    LoginResponse login;
    CurrentData current;
};

// Logs in with the saved user name and password and reads the current data, one request after the
// other, on the request thread, so that many stations answering at once do not hold up the window;
// fails with the first failure. Cancelling `canceller` (of the calling thread) stops the request
// under way at once.
QFuture<Result<Visit>> visit(
    QString baseAddress, QString username, QString password, RequestCanceller *canceller = nullptr);

// The external battery's charge in whole percent (cut towards zero): 0 below 10.5 V, 100 above 13.37 V.
int batteryPercentage(double volts);

// A new, passive station reached at `now` with this login, identity and (when the logger gave one)
// status; without a status its figures read "N/A" and its position 0, 0.
MCStation newStation(const QString &ip, const QString &username, const QString &password,
    const StationSettings &settings, const std::optional<DeviceStatus> &status, const QDateTime &now);

// The GSM signal, battery charge and position of the status; the GSM number stays as it was.
void applyStatus(MCStation &station, const DeviceStatus &status);

// One saved value per instant value, in the logger's order.
QList<MCInstantValue> instantValues(const QList<InstantValue> &values, const QString &uuid);

} // namespace SavedStationValues
