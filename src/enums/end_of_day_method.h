#pragma once

// Whether and from what the daily minimum and maximum are recorded ("min_max_end_of_day_method").
enum class EndOfDayMethod : int {
    EndOfDayMethod_NoEndOfDay = 0,
    EndOfDayMethod_GetFromSensorSample = 1,
    EndOfDayMethod_GetFromRecord = 2,
};
