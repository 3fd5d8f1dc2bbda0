#pragma once

#include <QColor>

#include <optional>

enum class BasedBatteryStatusType { low, normal, high, error };

// What the battery gauge shows: a fill level and a state that chooses its colour.
struct BasedBatteryStatus
{
    int level = 0; // meaningful from 0 to 100
    BasedBatteryStatusType state = BasedBatteryStatusType::error;

    // error when the state is error or the level lies outside 0..100.
    BasedBatteryStatusType type() const;
    // How full the bar is drawn: 100 for an error, so a missing reading shows a full bar.
    int value() const;
    QColor getBatteryColor() const;

    // The battery cards' rule: no percentage is an error; the level is the percentage cut to a
    // whole number within 0..100, the state comes from the uncut percentage (low below 20,
    // normal below 50, high from 50).
    static BasedBatteryStatus fromPercent(std::optional<double> percent);

    bool operator==(const BasedBatteryStatus &) const = default;
};
