// engine/ui/RichText: the markup of UI texts ("{0}<size=65%>%") and the placement of their lines.
// Owns tag parsing (size, color, b), line breaking and alignment against font metrics; does not own
// glyph rasterisation (the renderer's font does) nor the text component.
// Pure; any thread, any phase.
//
// Tags: <size=65%> (relative) or <size=40> (absolute) ... </size>; <color=#RRGGBB[AA]> or a few names
// ... </color>; <b> ... </b>. A tag that is not one of these is shown as typed.
#pragma once

#include "engine/base/Math.h"
#include "engine/ui/UiGeometry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichTextStyle {
    float size = 36;
    Rgba color;
    bool bold = false;
    friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

struct StyledRun {
    std::string text;
    RichTextStyle style;
};

// Splits `text` into runs of one style each; with `richText` false the text is one run, tags and all.
std::vector<StyledRun> ParseRichText(std::string_view text, const RichTextStyle& base, bool richText = true);

// What the layout needs to know of a font. Sizes are the font size in UI units.
class IFontMetrics {
public:
    virtual ~IFontMetrics() = default;
    virtual float Advance(char32_t codepoint, float size, bool bold) const = 0;
    virtual float Ascent(float size) const = 0;  // baseline to the top of a line
    virtual float Descent(float size) const = 0; // baseline to the bottom, positive
    // Width of `text` on one line; fonts with kerning override the plain sum of advances.
    virtual float Measure(std::string_view text, float size, bool bold) const;
    float LineHeight(float size) const { return Ascent(size) + Descent(size); }
};

// Fixed-advance metrics: what headless runs and tests measure with, and the fallback when no font loads.
class FixedFontMetrics final : public IFontMetrics {
public:
    explicit FixedFontMetrics(float advance = 0.5f, float ascent = 0.8f, float descent = 0.2f)
        : _advance(advance), _ascent(ascent), _descent(descent) {}
    float Advance(char32_t, float size, bool bold) const override {
        return size * _advance * (bold ? 1.1f : 1.0f);
    }
    float Ascent(float size) const override { return size * _ascent; }
    float Descent(float size) const override { return size * _descent; }

private:
    float _advance, _ascent, _descent;
};

const IFontMetrics& DefaultFontMetrics();

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };
enum class VerticalAlignment { Top = 0, Middle = 1, Bottom = 2 };

struct TextLayoutSettings {
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wrap = false;     // break lines at spaces to fit the width
    float lineSpacing = 1; // multiplier of the tallest run's line height
};

// A run placed in the layout rectangle: `origin` is the left end of its baseline.
struct PlacedRun {
    std::string text;
    RichTextStyle style;
    Vec2 origin{0.0f};
    float width = 0;
};

struct TextLayoutResult {
    std::vector<PlacedRun> runs;
    Vec2 size{0.0f}; // the block's width (widest line) and height
    int lineCount = 0;
};

// Lays the runs out inside `rect` (y-down) with the alignment of `settings`.
TextLayoutResult LayoutText(const std::vector<StyledRun>& runs, const UiRect& rect,
                            const TextLayoutSettings& settings, const IFontMetrics& metrics);

// Decodes one UTF-8 code point starting at `i`, advancing `i`; malformed bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view text, size_t& i);

} // namespace engine
