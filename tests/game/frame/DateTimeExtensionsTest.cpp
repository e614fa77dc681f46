/*
 * Checks the text forms of time spans and dates. The timer tests fix which units appear and when
 * the text is empty; the date tests write a fixed pattern, read it back and refuse near misses.
 * The dates are built by At as time since the 1970 epoch, so earlier ones are negative.
 */
#include "game/frame/DateTimeExtensions.h"

#include <gtest/gtest.h>

#include <string>

using furrow::DateTime;
using furrow::DateTimeExtensions;
using furrow::TimeSpan;
using namespace std::chrono_literals;

namespace {
DateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    const std::chrono::sys_days day{std::chrono::year(y) / std::chrono::month(mo) / std::chrono::day(d)};
    return DateTime(day.time_since_epoch() + std::chrono::hours(h) + std::chrono::minutes(mi) +
                    std::chrono::seconds(s));
}
} // namespace

TEST(DateTimeExtensions, FormatTimerTable) {
    struct Case {
        TimeSpan span;
        bool applyZeros;
        const char* text;
    };
    // Without zeros an empty minute or second field is left out but the separator before it can
    // remain: 10 minutes give "10:", and 1 h 3 s gives "01:03", the same text as 1 min 3 s. Hours
    // do not roll over into days, so a day and 2 h is 26:00:00. Spans below one second and
    // negative spans give no text.
    const Case cases[] = {
        {1h + 5min + 3s, true, "01:05:03"},
        {1h + 5min + 3s, false, "01:05:03"},
        {TimeSpan::zero(), true, ""},
        {TimeSpan::zero(), false, ""},
        {900ms, true, ""},
        {3s, false, "03"},
        {3s, true, "03"},
        {59s + 999ms, true, "59"},
        {65s, false, "01:05"},
        {10min, true, "10:00"},
        {10min, false, "10:"},
        {1h + 3s, true, "01:00:03"},
        {1h + 3s, false, "01:03"},
        {1h, false, "01:"},
        {1h, true, "01:00:00"},
        {10h + 10min + 10s, true, "10:10:10"},
        {std::chrono::days(1) + 2h, true, "26:00:00"},
        {100h + 1min, false, "100:01:"},
        {-65s, true, ""},
        {-std::chrono::days(2), true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeExtensions::FormatTimer(c.span, c.applyZeros), c.text)
            << std::chrono::duration_cast<std::chrono::milliseconds>(c.span).count() << " ms, zeros "
            << c.applyZeros;
}

TEST(DateTimeExtensions, SerializeWritesTheFixedPattern) {
    EXPECT_EQ(DateTimeExtensions::Serialize(DateTime{}), "1970-01-01 00:00:00");
    EXPECT_EQ(DateTimeExtensions::Serialize(At(2024, 2, 29, 13, 5, 9)), "2024-02-29 13:05:09");
    EXPECT_EQ(DateTimeExtensions::Serialize(At(1, 1, 1, 0, 0, 0)), "0001-01-01 00:00:00");
    EXPECT_EQ(DateTimeExtensions::Serialize(At(9999, 12, 31, 23, 59, 59) + 999ms), "9999-12-31 23:59:59")
        << "fractions are dropped, never rounded up";
}

TEST(DateTimeExtensions, DeserializeReadsWhatSerializeWrote) {
    // 1969-12-31 23:59:59 is one second before the epoch, where rounding towards zero would land
    // on the wrong day. The other dates are a leap day and both ends of the four-digit years.
    for (DateTime value : {At(2024, 2, 29, 13, 5, 9), At(1969, 12, 31, 23, 59, 59), At(1, 1, 1, 0, 0, 0),
                           At(9999, 12, 31, 23, 59, 59)}) {
        DateTime parsed{};
        ASSERT_TRUE(DateTimeExtensions::TryDeserializeDateTime(DateTimeExtensions::Serialize(value), parsed));
        EXPECT_EQ(parsed, value);
    }
}

TEST(DateTimeExtensions, DeserializeRejectsAnythingElse) {
    // The pattern is exact in length and separators, and the date must exist: 29 February fails in
    // 2023 though it is fine in 2024. "+024" has the right length but a sign where a digit
    // belongs, which a lenient number parser might accept.
    const char* bad[] = {
        "",
        "2024-02-29",
        "2024-02-29 13:05",
        " 2024-02-29 13:05:09",
        "2024-02-29 13:05:09 ",
        "2024-02-29  13:05:09",
        "2024-02-29T13:05:09",
        "2024/02/29 13:05:09",
        "2024-2-29 13:05:09",
        "2023-02-29 13:05:09",
        "2024-13-01 00:00:00",
        "2024-00-10 00:00:00",
        "2024-04-31 00:00:00",
        "2024-01-01 24:00:00",
        "2024-01-01 23:60:00",
        "2024-01-01 23:59:60",
        "0000-01-01 00:00:00",
        "2024-0a-01 00:00:00",
        "+024-01-01 00:00:00",
    };
    // A valid date that appears nowhere in the list, so a failed parse that writes to its output
    // is noticed.
    const DateTime untouched = At(2000, 1, 1, 0, 0, 0);
    for (const char* text : bad) {
        DateTime result = untouched;
        EXPECT_FALSE(DateTimeExtensions::TryDeserializeDateTime(text, result)) << '"' << text << '"';
        EXPECT_EQ(result, untouched);
    }
}

TEST(DateTimeExtensions, ToTimeSpanCountsFromTheClockEpoch) {
    EXPECT_EQ(DateTimeExtensions::ToTimeSpan(DateTime{} + 5s), TimeSpan(5s));
    EXPECT_EQ(DateTimeExtensions::ToTimeSpan(At(1970, 1, 2, 0, 0, 1)), TimeSpan(std::chrono::days(1) + 1s));
    // Three raw ticks must come back as three, with no change of unit on the way.
    EXPECT_EQ(DateTimeExtensions::ToTimeSpan(DateTime{} + TimeSpan(3)).count(), 3) << "same tick count";
}
