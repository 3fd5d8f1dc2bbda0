#pragma once

// How a channel's offset is applied ("offset_working_method"), numbered as on the logger.
enum class OffsetWorkingMethod : int {
    OffsetWorkingMethod_DontUseOffset = 0,
    OffsetWorkingMethod_CalculateHeightFromBottom = 1,
    OffsetWorkingMethod_CalculateDistanceFromTop = 2,
    OffsetWorkingMethod_AddOffsetToChannelValue = 3,
    OffsetWorkingMethod_CalculateHeightWithAirGap = 4,
};
