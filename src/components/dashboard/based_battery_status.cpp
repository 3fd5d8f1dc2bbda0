/*
 * Turns an optional battery percentage into a gauge level and state, and derives from them what
 * the gauge draws. fromPercent builds the pair. type() turns a bad level into error, and value()
 * and getBatteryColor() both read type(). An out-of-range level is therefore drawn like an error:
 * a full bar in the good colour.
 */
#include "components/dashboard/based_battery_status.h"

#include "components/dashboard/status_colors.h"

#include <cmath>

BasedBatteryStatusType BasedBatteryStatus::type() const
{
    // A level outside 0..100 counts as error whatever the state says, so {150, high} gives error.
    if (state == BasedBatteryStatusType::error || level < 0 || level > 100) {
        return BasedBatteryStatusType::error;
    }
    return state;
}

int BasedBatteryStatus::value() const
{
    return type() == BasedBatteryStatusType::error ? 100 : level;
}

QColor BasedBatteryStatus::getBatteryColor() const
{
    switch (type()) {
    case BasedBatteryStatusType::low:
        return QColor::fromRgba(StatusColors::batteryLow);
    case BasedBatteryStatusType::normal:
        return QColor::fromRgba(StatusColors::batteryNormal);
    case BasedBatteryStatusType::high:
    case BasedBatteryStatusType::error:
        break;
    }
    // Reached for high and error, which share the good colour.
    return QColor::fromRgba(StatusColors::good);
}

BasedBatteryStatus BasedBatteryStatus::fromPercent(std::optional<double> percent)
{
    if (!percent || std::isnan(*percent)) {
        return { 0, BasedBatteryStatusType::error };
    }
    const double p = *percent;
    // Cut in double precision first: a huge percentage must not overflow the conversion to int.
    const double whole = std::trunc(p);
    // E.g. 57.9 gives level 57, -3 gives 0, and 1e300 gives 100 without the huge value ever being
    // converted to int.
    const int level = p < 0 ? 0 : (whole > 100 ? 100 : static_cast<int>(whole));
    BasedBatteryStatusType state = BasedBatteryStatusType::high;
    // The state reads the uncut p: 49.5 has level 49 and is normal, -5 is low, and 250 is high.
    if (p < 20) {
        state = BasedBatteryStatusType::low;
    } else if (p < 50) {
        state = BasedBatteryStatusType::normal;
    }
    return { level, state };
}
