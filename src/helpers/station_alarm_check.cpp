/*
 * Logs into one saved station and reads its instant values together with the active alarms carried
 * in the same reply, then turns those alarms into two lines of text each. check() stops at the
 * first failed request or unreadable part, and alarmMessage() works on the Outcome that check()
 * gives.
 */
#include "helpers/station_alarm_check.h"

#include "api/device_manager/authentication_requests.h"
#include "api/device_manager/status_requests.h"
#include "constants/measurement_manager.h"
#include "constants/measurement_units.h"
#include "extension/number_text.h"
#include "l10n/app_localizations.h"

// The station is taken by value, so the coroutine holds its own copy while it waits on the
// requests.
QCoro::Task<Result<StationAlarmCheck::Outcome>> StationAlarmCheck::check(MCStation station)
{
    const QString baseAddress = QStringLiteral("http://") + station.ip;
    const Result<LoginResponse> login = co_await fetchLogin(baseAddress, station.username, station.password);
    if (!login) {
        co_return failure(login.error());
    }
    const QString token = login->token;
    const Result<InstantValuesResponse> reply = co_await fetchInstantValueList(baseAddress, token);
    if (!reply) {
        co_return failure(reply.error());
    }
    // The alarms are decoded before the values, so when both are unreadable the alarm list's
    // failure is the one reported.
    Result<QList<ActiveAlarms>> alarms = reply->getActiveAlarms();
    if (!alarms) {
        co_return failure(alarms.error());
    }
    Result<QList<InstantValue>> values = reply->getInstantValues();
    if (!values) {
        co_return failure(values.error());
    }
    co_return Outcome { std::move(*alarms), std::move(*values) };
}

Result<QString> StationAlarmCheck::alarmMessage(const Outcome &outcome)
{
    const QMap<int, QString> typeNames = MeasurementManager::alarmValueTypeNames();
    const QString typeWord = trEn(QStringLiteral("Tip"), QStringLiteral("Type"));
    const QString valueWord = trEn(QStringLiteral("Değer"), QStringLiteral("Value"));
    QString message;
    for (const ActiveAlarms &alarm : outcome.alarms) {
        const auto typeName = typeNames.constFind(alarm.alarmType);
        if (typeName == typeNames.cend()) {
            // One unknown type fails the whole message; no partial text for the alarms before it
            // is returned.
            return failure(trEn(QStringLiteral("Bilinmeyen alarm tipi %1"), QStringLiteral("Unknown alarm type %1"))
                    .arg(alarm.alarmType));
        }
        QString unit = QStringLiteral("N/A");
        for (const InstantValue &value : outcome.instantValues) {
            // The first instant value with the alarm's channel id decides the unit; a unit id
            // without a symbol keeps "N/A".
            if (value.id == alarm.targetChannelId) {
                const QString symbol = measurementUnitNames().value(value.measurementUnitId);
                if (!symbol.isEmpty()) {
                    unit = symbol;
                }
                break;
            }
        }
        message
            += typeWord + QStringLiteral(" : (") + typeName->section(QLatin1Char(' '), 0, 0) + QStringLiteral(")\n");
        message += valueWord + QStringLiteral(" : ") + formatReal(alarm.triggeredValue) + QLatin1Char(' ') + unit
            + QLatin1Char('\n');
    }
    return message;
}
