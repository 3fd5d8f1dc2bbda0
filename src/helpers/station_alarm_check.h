#pragma once

#include "apimodels/active_alarms.h"
#include "apimodels/instant_value.h"
#include "common/result.h"
#include "database/mc_station.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// The alarm check of one saved station: a login with its saved user name and password, then its
// instant values, whose reply carries the active alarms. The station list's alarm watch and the
// map run it alike.
namespace StationAlarmCheck {

struct Outcome
{
    QList<ActiveAlarms> alarms;
    // The instant values of the same reply, for the units of the alarms' channels.
    QList<InstantValue> instantValues;
};

// Fails with the failure text of a refused login or a failed request, or when the reply cannot be
// decoded.
QCoro::Task<Result<Outcome>> check(MCStation station);

// Two lines per active alarm, each ending in a line break: its type (the first word of the alarm
// type's name, in parentheses) and its value with the unit of its channel ("N/A" when that channel
// is not among the instant values). Fails on an alarm type without a name.
Result<QString> alarmMessage(const Outcome &outcome);

} // namespace StationAlarmCheck
