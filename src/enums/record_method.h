#pragma once

// How a channel turns sensor values into records ("record_method"), numbered as on the logger.
enum class RecordMethod : int {
    RecordMethod_NoRecordMethod = 0,
    RecordMethod_LastInstantSensorValueOnRecordPeriod = 1,
    RecordMethod_AverageOfSensorValuesDuringRecordPeriod = 2,
    RecordMethod_TotalOfSensorValuesDuringRecordPeriod = 3,
    RecordMethod_TotalOfSensorValuesDuringRecordPeriodIfGreaterThanZero = 4,
    RecordMethod_Totalizer = 5,
};
