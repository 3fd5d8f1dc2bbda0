#pragma once

#include <QString>

struct DeviceSetupDetail;

// How the alarm screens name the channel an alarm watches: the channel's name and, in square
// brackets, the catalogue name of the type of the sensor that feeds it. A virtual sensor's type wins
// over a physical one of the same sensor id.
namespace AlarmChannelDescription {

// "Please Make a Choice!": shown for an alarm without a channel of the setup.
QString noChoiceText();

// The table's cell: noChoiceText() for a channel the setup lacks; empty brackets when the type is unknown.
QString tableCell(const DeviceSetupDetail &setup, int channelId);

// An entry of the form's channel list: empty for a channel the setup lacks; "N/A" in the brackets
// when the type is unknown.
QString listEntry(const DeviceSetupDetail &setup, int channelId);

} // namespace AlarmChannelDescription
