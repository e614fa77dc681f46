/*
 * Turns time points into fixed 19-character text and back, and turns spans into countdown text.
 * Serialize and TryDeserializeDateTime share one layout, so a change to the format string must be
 * matched by the positions checked in the parser. Whole seconds are the finest unit written, so a
 * round trip loses any fraction. FormatTimer stands apart and drops parts instead of keeping a
 * fixed width.
 */
#include "game/frame/DateTimeExtensions.h"

#include <cstdio>

namespace furrow {

namespace {

using std::chrono::days;
using std::chrono::floor;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Does no bounds check, so the caller must have checked the length first. `value` is overwritten
// even when a non-digit makes it fail.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

void WriteNumber(std::string& out, std::int64_t number, bool colon) {
    if (number <= 9)
        out += '0';
    out += std::to_string(number);
    if (colon)
        out += ':';
}

} // namespace

std::string DateTimeExtensions::Serialize(DateTime value) {
    // Floor rather than truncation keeps the time of day non-negative before 1970: one second
    // before the epoch falls on day -1 at 23:59:59.
    const auto day = floor<days>(value);
    const std::chrono::year_month_day date{std::chrono::sys_days(day)};
    const std::chrono::hh_mm_ss<seconds> time{floor<seconds>(value - day)};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

bool DateTimeExtensions::TryDeserializeDateTime(std::string_view data, DateTime& result) {
    if (data.size() != 19 || data[4] != '-' || data[7] != '-' || data[10] != ' ' || data[13] != ':' ||
        data[16] != ':')
        return false;
    int year, month, day, hour, minute, second;
    if (!ReadDigits(data, 0, 4, year) || !ReadDigits(data, 5, 2, month) || !ReadDigits(data, 8, 2, day) ||
        !ReadDigits(data, 11, 2, hour) || !ReadDigits(data, 14, 2, minute) ||
        !ReadDigits(data, 17, 2, second))
        return false;
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // The calendar type accepts year 0, so it is refused separately; ok() rejects dates such as
    // 2023-02-29.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59)
        return false;
    // Assigned only after every check has passed, which is what leaves `result` untouched on
    // failure.
    result = DateTime(std::chrono::sys_days(date).time_since_epoch() + hours(hour) + minutes(minute) +
                      seconds(second));
    return true;
}

TimeSpan DateTimeExtensions::ToTimeSpan(DateTime value) {
    return value.time_since_epoch();
}

std::string DateTimeExtensions::FormatTimer(TimeSpan span, bool applyZeros) {
    // Components truncate toward zero, so a negative span has no positive part and prints nothing.
    const std::int64_t wholeDays = std::chrono::duration_cast<days>(span).count();
    // Days are folded into the hours: 49 h has 2 whole days, giving 48 + 49 % 24 = 49.
    const std::int64_t h =
        (wholeDays > 0 ? wholeDays * 24 : 0) + std::chrono::duration_cast<hours>(span).count() % 24;
    const std::int64_t m = std::chrono::duration_cast<minutes>(span).count() % 60;
    const std::int64_t s = std::chrono::duration_cast<seconds>(span).count() % 60;

    std::string text;
    if (h > 0) {
        WriteNumber(text, h, true);
        if (m > 0 || applyZeros)
            WriteNumber(text, m, true);
        if (s != 0 || applyZeros)
            WriteNumber(text, s, false);
    } else if (m > 0) {
        WriteNumber(text, m, true);
        if (s != 0 || applyZeros)
            WriteNumber(text, s, false);
    } else if (s > 0) {
        // Seconds alone ignore applyZeros: 7 s gives "07" either way.
        WriteNumber(text, s, false);
    }
    return text;
}

} // namespace furrow
