/*
 * Turns marked-up text into positioned runs in two stages. ParseRichText cuts the text into runs
 * of one style, using a stack on which opening tags push a style and closing tags pop one.
 * LayoutText then splits those runs into words and lines, totals widths and heights, and places
 * each line by the alignment settings. All sizes come from the IFontMetrics passed in, whose
 * default Measure adds up the advances of the code points that NextCodepoint decodes.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace engine {

const IFontMetrics& DefaultFontMetrics() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const FixedFontMetrics metrics;
    return metrics;
}

float IFontMetrics::Measure(std::string_view text, float size, bool bold) const {
    float w = 0;
    // The loop has no step of its own: NextCodepoint moves i by at least one byte, even on
    // malformed input, so it ends.
    for (size_t i = 0; i < text.size();)
        w += Advance(NextCodepoint(text, i), size, bold);
    return w;
}

// Needs i < text.size(), since the lead byte is read without a check.
char32_t NextCodepoint(std::string_view text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte tell how many continuation bytes follow: 0xE2 >> 4 is 0xE, so
    // two. A stray continuation byte matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // Masks off the length bits. For the bytes E2 82 AC the mask is 0x0F, leaving 0x2; adding six
    // bits at a time gives 0x82 and then 0x20AC, the euro sign.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    size_t start = i++;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) >> 6) != 0x2) {
            // A broken sequence uses up its lead byte only. The byte that broke it is decoded
            // afresh on the next call, so a valid character after a cut-off one is kept.
            i = start + 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    return cp;
}

namespace {

std::optional<float> ParseNumber(std::string_view s) {
    float value = 0;
#ifdef __EMSCRIPTEN__
    // The browser's libc++ has no floating-point from_chars; strtof in the "C" locale reads the same.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front())))
        return std::nullopt;
    const std::string text(s);
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return std::nullopt;
#else
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole string must be the number: "40px" parses as 40 but stops early, and is refused.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
#endif
    return value;
}

std::optional<Rgba> ParseColor(std::string_view s) {
    // One matching pair of quotes is removed first, so quoted names and quoted hex values both
    // work. Names are compared with exact case.
    if (!s.empty() && (s.front() == '"' || s.front() == '\'') && s.size() >= 2 && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    struct Named {
        const char* name;
        Rgba color;
    };
    static const Named names[] = {{"white", {1, 1, 1, 1}}, {"black", {0, 0, 0, 1}},
                                  {"red", {1, 0, 0, 1}},   {"green", {0, 1, 0, 1}},
                                  {"blue", {0, 0, 1, 1}},  {"yellow", {1, 0.92f, 0.016f, 1}}};
    for (const auto& n : names)
        if (s == n.name)
            return n.color;
    if (s.empty() || s.front() != '#' || (s.size() != 7 && s.size() != 9))
        return std::nullopt;
    // Alpha starts at 1 and stays so for the six-digit form. "#FF8000" gives 1, 128/255 (about
    // 0.5), 0 and alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t k = 0; k * 2 + 1 < s.size(); ++k) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(s.data() + 1 + k * 2, s.data() + 3 + k * 2, value, 16);
        // Checking `end` catches a pair such as "1G", where from_chars succeeds after one digit.
        if (ec != std::errc() || end != s.data() + 3 + k * 2)
            return std::nullopt;
        channels[k] = static_cast<float>(value) / 255.0f;
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

// Applies a tag to the style stack; false when the tag is not ours (and so is literal text).
bool ApplyTag(std::string_view tag, const RichTextStyle& base, std::vector<RichTextStyle>& stack) {
    // Starts from a copy of the current style, so a tag changes one property and inherits the
    // others. The stack must hold at least the base style.
    RichTextStyle top = stack.back();
    if (tag == "b") {
        top.bold = true;
        stack.push_back(top);
        return true;
    }
    // The three closing tags act alike: each pops the newest style whatever opened it, so tags
    // need to be closed in reverse order. The base style at the bottom is never popped.
    if (tag == "/b" || tag == "/size" || tag == "/color") {
        // A closing tag with nothing open is harmless, as it is in most engines' markup.
        if (stack.size() > 1)
            stack.pop_back();
        return true;
    }
    if (tag.rfind("size=", 0) == 0) {
        std::string_view value = tag.substr(5);
        bool percent = !value.empty() && value.back() == '%';
        if (percent)
            value.remove_suffix(1);
        auto number = ParseNumber(value);
        if (!number || *number < 0)
            return false;
        // A percentage refers to the base size, not to the enclosing tag: with a base of 36, 65%
        // is 23.4 even inside another size tag.
        top.size = percent ? base.size * *number / 100.0f : *number;
        stack.push_back(top);
        return true;
    }
    if (tag.rfind("color=", 0) == 0) {
        auto color = ParseColor(tag.substr(6));
        if (!color)
            return false;
        top.color = *color;
        stack.push_back(top);
        return true;
    }
    return false;
}

void Append(std::vector<StyledRun>& runs, std::string_view text, const RichTextStyle& style) {
    if (text.empty())
        return;
    // Joining equal neighbours puts literal text back together after ParseRichText has added a
    // refused "<" on its own.
    if (!runs.empty() && runs.back().style == style)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), style});
}

} // namespace

std::vector<StyledRun> ParseRichText(std::string_view text, const RichTextStyle& base, bool richText) {
    std::vector<StyledRun> runs;
    if (!richText) {
        Append(runs, text, base);
        return runs;
    }
    std::vector<RichTextStyle> stack{base};
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            Append(runs, text.substr(i), stack.back());
            break;
        }
        Append(runs, text.substr(i, open - i), stack.back());
        size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            Append(runs, text.substr(open), stack.back());
            break;
        }
        std::string_view tag = text.substr(open + 1, close - open - 1);
        if (ApplyTag(tag, base, stack)) {
            i = close + 1;
        } else {
            // Only the "<" becomes text, and the search resumes right behind it. In "<<b>x" the
            // first candidate, "<b", is refused, yet the real <b> after it still applies.
            Append(runs, text.substr(open, 1), stack.back());
            i = open + 1;
        }
    }
    return runs;
}

namespace {

struct Piece {
    std::string text;
    RichTextStyle style;
    float width = 0;
};

// Width is the running sum of the pieces' widths; ascent and descent are the largest of any style
// added, so mixed sizes share one baseline.
struct Line {
    std::vector<Piece> pieces;
    float width = 0;
    float ascent = 0;
    float descent = 0;
};

float Measure(std::string_view text, const RichTextStyle& style, const IFontMetrics& metrics) {
    return metrics.Measure(text, style.size, style.bold);
}

void AddPiece(Line& line, std::string text, const RichTextStyle& style, const IFontMetrics& metrics) {
    // Heights are raised before the check for empty text, so adding an empty string gives a blank
    // line its height.
    line.ascent = std::max(line.ascent, metrics.Ascent(style.size));
    line.descent = std::max(line.descent, metrics.Descent(style.size));
    if (text.empty())
        return;
    float w = Measure(text, style, metrics);
    line.width += w;
    if (!line.pieces.empty() && line.pieces.back().style == style) {
        line.pieces.back().text += text;
        line.pieces.back().width += w;
    } else {
        line.pieces.push_back({std::move(text), style, w});
    }
}

// Takes spaces off the end, going back through pieces that become empty, until one with other text
// remains. Piece and line widths shrink together; the line's height stays.
void TrimTrailingSpace(Line& line, const IFontMetrics& metrics) {
    while (!line.pieces.empty()) {
        Piece& last = line.pieces.back();
        while (!last.text.empty() && last.text.back() == ' ') {
            float w = metrics.Advance(U' ', last.style.size, last.style.bold);
            last.text.pop_back();
            last.width -= w;
            line.width -= w;
        }
        if (!last.text.empty())
            return;
        line.pieces.pop_back();
    }
}

} // namespace

TextLayoutResult LayoutText(const std::vector<StyledRun>& runs, const UiRect& rect,
                            const TextLayoutSettings& settings, const IFontMetrics& metrics) {
    // There is one line from the start, so empty input still reports a line count of 1.
    std::vector<Line> lines(1);
    float maxWidth = rect.Width();
    RichTextStyle lastStyle = runs.empty() ? RichTextStyle{} : runs.front().style;
    for (const auto& run : runs) {
        lastStyle = run.style;
        size_t i = 0;
        const std::string& t = run.text;
        // The test is <= so that a run ending in a newline gets one more pass with an empty
        // segment, which gives the new last line its height.
        while (i <= t.size()) {
            size_t newline = t.find('\n', i);
            std::string_view segment(t.data() + i, (newline == std::string::npos ? t.size() : newline) - i);
            // Words (with their trailing space) go on the line while they fit; a word wider than the
            // whole line stays on a line of its own rather than being cut.
            size_t w = 0;
            while (w < segment.size()) {
                size_t space = segment.find(' ', w);
                size_t end = space == std::string_view::npos ? segment.size() : space + 1;
                std::string word(segment.substr(w, end - w));
                // A line without pieces takes any word, which prevents an endless row of empty
                // lines when a word is too wide.
                if (settings.wrap && !lines.back().pieces.empty()) {
                    std::string bare = word;
                    while (!bare.empty() && bare.back() == ' ')
                        bare.pop_back();
                    // The word is measured without its trailing space, which may hang over the
                    // edge. At 10 units a character and a width of 50, "abc " fills 40 and "def"
                    // would reach 70, so it moves down. The small tolerance absorbs rounding in
                    // the sums.
                    if (lines.back().width + Measure(bare, run.style, metrics) > maxWidth + 1e-3f) {
                        TrimTrailingSpace(lines.back(), metrics);
                        lines.emplace_back();
                    }
                }
                AddPiece(lines.back(), std::move(word), run.style, metrics);
                w = end;
            }
            AddPiece(lines.back(), "", run.style, metrics);
            if (newline == std::string::npos)
                break;
            lines.emplace_back();
            i = newline + 1;
        }
    }
    for (auto& line : lines) {
        // With no runs at all nothing has set a height, so the line takes that of lastStyle, here
        // the default style.
        if (line.ascent == 0 && line.descent == 0) {
            line.ascent = metrics.Ascent(lastStyle.size);
            line.descent = metrics.Descent(lastStyle.size);
        }
        // Trailing spaces would shift centred and right-aligned lines, so wrapped lines lose them
        // before widths are used.
        if (settings.wrap)
            TrimTrailingSpace(line, metrics);
    }

    TextLayoutResult result;
    result.lineCount = static_cast<int>(lines.size());
    float height = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        float lh = lines[k].ascent + lines[k].descent;
        // Spacing applies between lines and not after the last: three lines of 20 at spacing 1.5
        // make 30 + 30 + 20 = 80.
        height += k + 1 < lines.size() ? lh * settings.lineSpacing : lh;
        result.size.x = std::max(result.size.x, lines[k].width);
    }
    result.size.y = height;

    // The block is neither clipped nor shrunk; one taller than the rectangle runs past the bottom,
    // both edges or the top, depending on the alignment.
    float top = rect.min.y;
    if (settings.vertical == VerticalAlignment::Middle)
        top = rect.Center().y - height * 0.5f;
    else if (settings.vertical == VerticalAlignment::Bottom)
        top = rect.max.y - height;
    float y = top;
    for (const auto& line : lines) {
        // y grows downwards, so the baseline lies one ascent below the line's top.
        float baseline = y + line.ascent;
        float x = rect.min.x;
        if (settings.horizontal == HorizontalAlignment::Center)
            x = rect.Center().x - line.width * 0.5f;
        else if (settings.horizontal == HorizontalAlignment::Right)
            x = rect.max.x - line.width;
        for (const auto& piece : line.pieces) {
            result.runs.push_back({piece.text, piece.style, Vec2(x, baseline), piece.width});
            x += piece.width;
        }
        y += (line.ascent + line.descent) * settings.lineSpacing;
    }
    return result;
}

} // namespace engine
