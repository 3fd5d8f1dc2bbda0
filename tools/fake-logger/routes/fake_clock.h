#pragma once

#include <QtGlobal>

// The fake logger's "now": a fixed instant (2024-03-01 12:00:00 UTC), so that generated values,
// records and times are the same in every run.
inline constexpr qint64 fakeLoggerNow = 1709294400;
