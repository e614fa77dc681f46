// Date-time text for saved timestamps and countdown text for timers.
#pragma once

#include <chrono>
#include <cstdint>
#include <ratio>
#include <string>
#include <string_view>

namespace furrow {

// 100-nanosecond ticks, the resolution saved timestamps have always counted in.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// A point on the system clock (UTC, epoch 1970-01-01 00:00:00).
using DateTime = std::chrono::time_point<std::chrono::system_clock, TimeSpan>;

struct DateTimeExtensions {
    // "yyyy-MM-dd HH:mm:ss" of the clock's own calendar (no time zone applied); fractions are dropped.
    static std::string Serialize(DateTime value);

    // Parses exactly "yyyy-MM-dd HH:mm:ss" (years 0001-9999, real calendar dates, no surrounding or inner
    // extra white space). On false `result` is left alone.
    static bool TryDeserializeDateTime(std::string_view data, DateTime& result);

    // The span from the clock's epoch to `value`.
    static TimeSpan ToTimeSpan(DateTime value);

    // Countdown text: hours, minutes and seconds with two digits each (hours may have more), joined by
    // colons, starting at the largest non-zero unit. With applyZeros false a zero minutes or seconds part
    // after a larger unit is left out, and the unit before it keeps its colon (1 h 0 min 3 s -> "01:03",
    // 5 min -> "05:"). A span under one second, or negative, gives "".
    static std::string FormatTimer(TimeSpan span, bool applyZeros);
};

} // namespace furrow
