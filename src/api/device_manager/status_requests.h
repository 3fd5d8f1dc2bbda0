#pragma once

#include "apimodels/device_status_response.h"
#include "apimodels/instant_values_response.h"
#include "apimodels/station_settings.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

class RequestCanceller;

// The live picture of a logger and its station identity. A canceller, when given, stops the read.

QCoro::Task<Result<DeviceStatusResponse>> fetchDeviceStatus(
    QString baseAddress, QString token, RequestCanceller *canceller = nullptr);
QCoro::Task<Result<InstantValuesResponse>> fetchInstantValueList(
    QString baseAddress, QString token, RequestCanceller *canceller = nullptr);
QCoro::Task<Result<StationSettings>> fetchStationSettings(
    QString baseAddress, QString token, RequestCanceller *canceller = nullptr);
QCoro::Task<Result<bool>> fetchEditStationSettings(QString baseAddress, QString token, StationSettings settings);
