/*
 * Turns marked-up text into styled runs, decodes UTF-8 and lays runs out in a rectangle.
 * ParseRichText starts from a base style and cuts a new run where the style changes; LayoutText
 * takes those runs and gives them origins, breaking lines where asked. The layout tests use fixed
 * font metrics, so widths follow from the glyph count and the font size alone.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
RichTextStyle Base(float size = 40) {
    RichTextStyle s;
    s.size = size;
    return s;
}
} // namespace

TEST(RichText, ThePercentFormatDrawsTheSignSmaller) {
    auto runs = ParseRichText("42<size=65%>%", Base(40));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "42");
    EXPECT_FLOAT_EQ(runs[0].style.size, 40);
    EXPECT_EQ(runs[1].text, "%");
    // A percentage scales the size in force: 65% of 40 is 26. The tag is never closed and still
    // applies up to the end of the text.
    EXPECT_FLOAT_EQ(runs[1].style.size, 26);
}

TEST(RichText, NestedTagsStackAndUnwind) {
    auto runs = ParseRichText("a<size=20>b<color=#FF000080>c</color>d</size>e<b>f</b>", Base(40));
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_FLOAT_EQ(runs[1].style.size, 20);
    EXPECT_EQ(runs[2].text, "c");
    EXPECT_FLOAT_EQ(runs[2].style.color.r, 1);
    EXPECT_FLOAT_EQ(runs[2].style.color.g, 0);
    EXPECT_NEAR(runs[2].style.color.a, 128 / 255.0f, 1e-6f);
    // The colour tag changes only the colour, so the size of the enclosing tag carries through.
    EXPECT_FLOAT_EQ(runs[2].style.size, 20);
    EXPECT_EQ(runs[3].text, "d");
    // Closing the colour brings back the base colour, whose green is 1, while the size tag is
    // still open.
    EXPECT_FLOAT_EQ(runs[3].style.color.g, 1);
    EXPECT_EQ(runs[4].text, "e");
    EXPECT_FLOAT_EQ(runs[4].style.size, 40);
    EXPECT_TRUE(runs[5].style.bold);
}

TEST(RichText, WhatIsNotOurMarkupIsShownAsTyped) {
    struct Case {
        const char* input;
        const char* shown;
    } cases[] = {
        {"<i>x</i>", "<i>x</i>"},           {"1 < 2", "1 < 2"},
        {"open <size=12", "open <size=12"}, {"<size=abc>x", "<size=abc>x"},
        {"<color=#12>x", "<color=#12>x"},   {"x</size>y", "xy"}, // a stray closing tag is dropped, not shown
    };
    for (const auto& c : cases) {
        // Text is compared after joining the runs, so the cases do not depend on how unparsed
        // markup is split up.
        std::string shown;
        for (const auto& run : ParseRichText(c.input, Base()))
            shown += run.text;
        EXPECT_EQ(shown, c.shown) << c.input;
    }
}

TEST(RichText, PlainTextKeepsTagsWhenRichTextIsOff) {
    auto runs = ParseRichText("5<size=65%>%", Base(), false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "5<size=65%>%");
}

TEST(Utf8, DecodesMultiByteAndRejectsBrokenSequences) {
    std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xBD\xC3";
    size_t i = 0;
    // The index is advanced past the bytes consumed, one to four of them. For the second
    // character, 0xC3 carries 3 and 0xA9 carries 41, giving 3 * 64 + 41 = 0xE9.
    EXPECT_EQ(NextCodepoint(s, i), U'a');
    EXPECT_EQ(NextCodepoint(s, i), U'\u00E9');
    EXPECT_EQ(NextCodepoint(s, i), U'\u20AC');
    EXPECT_EQ(NextCodepoint(s, i), U'\U0001F33D');
    EXPECT_EQ(NextCodepoint(s, i), 0xFFFDu); // truncated at the end
    // Even the broken tail must be consumed, or a loop that runs until the end of the string would
    // not finish.
    EXPECT_EQ(i, s.size());
}

TEST(TextLayout, AlignsTheBlockInsideItsRectangle) {
    FixedFontMetrics m(0.5f, 0.8f, 0.2f); // 10 units wide per glyph at size 20, lines 20 high
    UiRect rect{Vec2(0, 0), Vec2(200, 100)};
    auto runs = ParseRichText("abcd", Base(20)); // 40 wide
    struct Case {
        HorizontalAlignment h;
        VerticalAlignment v;
        // The origin is the left end of the baseline, not the top-left of the block: at size 20
        // the baseline lies 0.8 * 20 = 16 below the line's top.
        Vec2 origin;
    } cases[] = {
        {HorizontalAlignment::Left, VerticalAlignment::Top, Vec2(0, 16)},
        {HorizontalAlignment::Center, VerticalAlignment::Middle, Vec2(80, 50 - 10 + 16)},
        {HorizontalAlignment::Right, VerticalAlignment::Bottom, Vec2(160, 100 - 20 + 16)},
    };
    for (const auto& c : cases) {
        TextLayoutSettings settings;
        settings.horizontal = c.h;
        settings.vertical = c.v;
        auto layout = LayoutText(runs, rect, settings, m);
        ASSERT_EQ(layout.runs.size(), 1u);
        EXPECT_NEAR(layout.runs[0].origin.x, c.origin.x, 1e-4f);
        EXPECT_NEAR(layout.runs[0].origin.y, c.origin.y, 1e-4f);
        // The reported size is that of the text block and does not change with alignment.
        EXPECT_EQ(layout.size, Vec2(40, 20));
    }
}

TEST(TextLayout, MixedSizesShareABaselineAndCentreAsOneLine) {
    FixedFontMetrics m(0.5f, 0.8f, 0.2f);
    TextLayoutSettings settings;
    settings.horizontal = HorizontalAlignment::Center;
    auto layout =
        LayoutText(ParseRichText("99<size=50%>%", Base(40)), UiRect{Vec2(0), Vec2(100, 40)}, settings, m);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.runs[0].origin.y, layout.runs[1].origin.y);
    // "99" is 40 wide at size 40, "%" 10 at size 20: the line is 50 wide, centred in 100.
    EXPECT_FLOAT_EQ(layout.runs[0].origin.x, 25);
    // The second run starts where the first ends, 25 + 40.
    EXPECT_FLOAT_EQ(layout.runs[1].origin.x, 65);
}

TEST(TextLayout, WrapsAtSpacesAndBreaksAtNewlines) {
    FixedFontMetrics m(0.5f, 0.8f, 0.2f); // size 20: 10 per glyph
    TextLayoutSettings settings;
    settings.wrap = true;
    auto layout = LayoutText(ParseRichText("one two three\nfour", Base(20)), UiRect{Vec2(0), Vec2(75, 200)},
                             settings, m);
    ASSERT_EQ(layout.lineCount, 3);
    std::vector<std::string> lines;
    for (const auto& run : layout.runs)
        lines.push_back(run.text);
    // "one two" is 70 wide and fits in 75; adding " three" would make 130. The space at the wrap
    // belongs to neither line.
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three", "four"})) << "wrap at 75 units";
    EXPECT_FLOAT_EQ(layout.size.y, 60);
    // Runs of one style are still split per line, so each line has its own origin.
    EXPECT_FLOAT_EQ(layout.runs[1].origin.y - layout.runs[0].origin.y, 20); // lines run downwards
}
