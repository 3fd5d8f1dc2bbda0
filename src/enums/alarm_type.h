#pragma once

// The alarm condition ("alarm_type" of alarm settings and active alarms), numbered as on the logger.
enum class AlarmType : int {
    AlarmType_NoType = 0,
    AlarmType_GreaterThanOrEqual = 1,
    AlarmType_LessThanOrEqual = 2,
};
