#pragma once

#include "apimodels/alarm_settings_response.h"
#include "apimodels/gpio_values.h"
#include "apimodels/ravnet_settings.h"
#include "apimodels/set_alarm_setting_request_params.h"
#include "apimodels/system_datetime.h"
#include "apimodels/system_settings_response.h"
#include "common/result.h"

#include <QCoro/QCoroTask>
#include <QString>

// The logger's settings outside the setups: alarms, the system settings document, the clock, one
// sample of the input ports and the forwarding to the Ravnet server. Reads succeed on 200, writes
// on 204.

QCoro::Task<Result<AlarmSettingsResponse>> fetchAlarmSettingList(QString baseAddress, QString token);
QCoro::Task<Result<bool>> fetchEditAlarmSettingList(
    QString baseAddress, QString token, SetAlarmSettingRequestParams params);

QCoro::Task<Result<SystemSettingsResponse>> fetchSystemSettings(QString baseAddress, QString token);
QCoro::Task<Result<bool>> fetchEditSystemSettings(QString baseAddress, QString token, SystemSettingsResponse settings);

QCoro::Task<Result<SystemDatetime>> fetchSystemDatetime(QString baseAddress, QString token);
QCoro::Task<Result<bool>> fetchEditSystemDatetime(QString baseAddress, QString token, SystemDatetime datetime);

QCoro::Task<Result<GpioValues>> fetchGpioValues(QString baseAddress, QString token);

QCoro::Task<Result<RavnetSettings>> fetchRavnetSettings(QString baseAddress, QString token);
QCoro::Task<Result<bool>> fetchEditRavnetSettings(QString baseAddress, QString token, RavnetSettings settings);
