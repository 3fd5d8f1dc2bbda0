/*
 * Keeps the length of every TimerInterval in two arrays indexed by the enum's value: the constant
 * defaults, and a changeable copy that interval reads and setInterval writes. resetAll copies the
 * defaults back over the copy.
 */
#include "common/timer_intervals.h"

#include <array>

using namespace std::chrono_literals;

namespace {

// Entries are positional, in the enum's order: index 10 is FreedMemoryQuiet at 5 s.
constexpr std::array defaults {
    std::chrono::milliseconds(1s),
    std::chrono::milliseconds(120s),
    std::chrono::milliseconds(30s),
    std::chrono::milliseconds(3s),
    std::chrono::milliseconds(2s),
    std::chrono::milliseconds(60s),
    std::chrono::milliseconds(30s),
    std::chrono::milliseconds(30s),
    std::chrono::milliseconds(2s),
    std::chrono::milliseconds(30s),
    std::chrono::milliseconds(5s),
    std::chrono::milliseconds(60s),
    std::chrono::milliseconds(10s),
};
// The count is tied to StreamFirstPicture being the last value: an interval added before it
// without a default here stops the build.
static_assert(defaults.size() == std::size_t(TimerInterval::StreamFirstPicture) + 1, "one default per interval");

std::array<std::chrono::milliseconds, defaults.size()> &current()
{
    static std::array<std::chrono::milliseconds, defaults.size()> intervals = defaults;
    return intervals;
}

} // namespace

std::chrono::milliseconds TimerIntervals::interval(TimerInterval which)
{
    // at() throws std::out_of_range for a value outside the enum instead of reading past the
    // array.
    return current().at(std::size_t(which));
}

std::chrono::milliseconds TimerIntervals::defaultInterval(TimerInterval which)
{
    return defaults.at(std::size_t(which));
}

void TimerIntervals::setInterval(TimerInterval which, std::chrono::milliseconds length)
{
    current().at(std::size_t(which)) = length;
}

void TimerIntervals::resetAll()
{
    current() = defaults;
}
