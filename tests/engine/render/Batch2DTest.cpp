/*
 * Checks the geometry a 2D batch records on the CPU, the font measurements behind its text, and
 * the test for whether a batch hides what lies beneath it. Add calls append vertices, indices and
 * draw commands in call order, and the tests read those lists back, so nothing is drawn.
 * Rectangles are written as x, y, width and height with y growing downward, and a quad takes four
 * vertices and six indices. The text tests share one font that is loaded on first use.
 */
#include "engine/render/Batch2D.h"

#include "tests/support/TempDir.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

using namespace engine;

namespace {

// What AddTriangles reads from a vertex (the UI's image geometry has the same two members).
struct UiVertexLike {
    Vec2 position;
    // The default lets the cover cases below write a vertex as a position alone.
    Vec2 uv{0};
};

// The font loads once, on the first call, and later calls reuse it. Its resources finish
// construction before the font does, so at exit the font is destroyed first.
const Font& TestFont() {
    static std::unique_ptr<Font> font = [] {
        static RenderResources resources;
        std::string error;
        auto f = Font::Load(Font::kDefaultPath, &resources, error);
        EXPECT_TRUE(f) << error;
        return f;
    }();
    return *font;
}

} // namespace

TEST(Batch2DQuads, PlainQuadsAndImagesOfOneTextureShareACommand) {
    Batch2D b;
    TextureId icon{7};
    b.AddRect({0, 0, 10, 10}, {1, 0, 0, 1});
    b.AddImage({10, 0, 10, 10}, icon);
    b.AddRect({20, 0, 10, 10}, {0, 1, 0, 1}, 3);
    b.AddImage({30, 0, 10, 10}, icon);
    // Plain rectangles need no texture, so they join whichever command is open. The first one
    // opens a command without a texture, and the image after it gives that command its icon. Four
    // quads of 6 indices make 24.
    ASSERT_EQ(b.Commands().size(), 1u);
    EXPECT_EQ(b.Commands()[0].texture, icon);
    EXPECT_EQ(b.Commands()[0].indexCount, 24u);
    EXPECT_EQ(b.QuadCount(), 4u);
}

TEST(Batch2DQuads, ADifferentTextureStartsANewCommandInCallOrder) {
    Batch2D b;
    b.AddImage({0, 0, 5, 5}, TextureId{1});
    b.AddImage({0, 0, 5, 5}, TextureId{2});
    b.AddImage({0, 0, 5, 5}, TextureId{1});
    // The third image uses texture 1 again but cannot join the first command, since that would
    // draw it beneath the second. It starts at index 12, after two quads of 6.
    ASSERT_EQ(b.Commands().size(), 3u);
    EXPECT_EQ(b.Commands()[1].texture, TextureId{2});
    EXPECT_EQ(b.Commands()[2].firstIndex, 12u);
}

TEST(Batch2DQuads, RectCornersUvsAndRoundingAreRecorded) {
    Batch2D b;
    b.AddImage({10, 20, 100, 50}, TextureId{3}, {0.25f, 0.5f, 0.75f, 1.0f}, {1, 1, 1, 0.5f}, 80);
    const auto& v = b.Vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].position, Vec2(10, 20));
    // Vertex 2 is the corner opposite vertex 0: 10 + 100 and 20 + 50 give (110, 70).
    EXPECT_EQ(v[2].position, Vec2(110, 70));
    EXPECT_EQ(v[0].uv, Vec2(0.25f, 0.5f));
    EXPECT_EQ(v[2].uv, Vec2(0.75f, 1.0f));
    // Colours are stored as bytes, and 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(v[0].color.a, 128);
    EXPECT_FLOAT_EQ(v[0].params.x, 25.0f); // a radius larger than the half height is clamped
    EXPECT_FLOAT_EQ(v[0].params.y, 1.0f);  // textured
    // The first two shape values are the corner's offset from the centre of the rectangle, here
    // minus half of 100 by 50.
    EXPECT_EQ(Vec2(v[0].shape), Vec2(-50, -25));
}

TEST(Batch2DQuads, GradientRunsTopToBottomAndEmptyRectsAreSkipped) {
    Batch2D b;
    b.AddGradientRect({0, 0, 10, 10}, {1, 1, 1, 1}, {0, 0, 0, 1});
    // A rectangle without width adds no vertices, so the four checked below belong to the
    // gradient. Vertex 0 is at the top and vertex 3 at the bottom.
    b.AddRect({0, 0, 0, 10}, {1, 1, 1, 1});
    ASSERT_EQ(b.Vertices().size(), 4u);
    EXPECT_EQ(b.Vertices()[0].color.r, 255);
    EXPECT_EQ(b.Vertices()[3].color.r, 0);
}

TEST(Batch2DQuads, TriangleListsKeepPositionsUvsAndTexture) {
    // A local type is enough here, since AddTriangles asks for position and uv members and not for
    // a particular vertex type.
    struct V {
        Vec2 position, uv;
    };
    std::vector<V> tris = {{{0, 0}, {0, 0}},   {{10, 0}, {1, 0}}, {{10, 10}, {1, 1}}, {{0, 0}, {0, 0}},
                           {{10, 10}, {1, 1}}, {{0, 10}, {0, 1}}, {{5, 5}, {0, 0}}};
    Batch2D b;
    b.AddTriangles(tris, {1, 1, 1, 1}, TextureId{4});
    EXPECT_EQ(b.Indices().size(), 6u); // the incomplete seventh vertex is ignored
    ASSERT_EQ(b.Commands().size(), 1u);
    EXPECT_EQ(b.Commands()[0].texture, TextureId{4});
    // Reading through the index list keeps the check valid whether or not the batch merges equal
    // vertices.
    EXPECT_EQ(b.Vertices()[b.Indices()[2]].position, Vec2(10, 10));
    EXPECT_EQ(b.Vertices()[b.Indices()[5]].uv, Vec2(0, 1));
}

TEST(Batch2DClip, NestedClipsIntersectAndPop) {
    Batch2D b;
    b.PushClip({0, 0, 100, 100});
    b.PushClip({50, 50, 100, 100});
    // 0 to 100 and 50 to 150 overlap from 50 to 100 on both axes, which is 50 wide and 50 high.
    EXPECT_EQ(b.CurrentClip(), (Rect2D{50, 50, 50, 50}));
    b.AddRect({60, 60, 10, 10}, {});
    // Vertices carry the clip as minimum and maximum corners, unlike the rectangle above with its
    // width and height.
    EXPECT_EQ(b.Vertices()[0].clip, Vec4(50, 50, 100, 100));
    b.PopClip();
    EXPECT_EQ(b.CurrentClip(), (Rect2D{0, 0, 100, 100}));
    b.PopClip();
    b.PopClip(); // one too many is harmless
    // With the stack empty the clip is practically unbounded, so later quads are not cut.
    EXPECT_GT(b.CurrentClip().width, 1e8f);
}

TEST(Batch2DClip, QuadsWhollyOutsideTheMaskAreDropped) {
    Batch2D b;
    b.PushClip({0, 0, 100, 100});
    b.AddRect({150, 0, 10, 10}, {});
    b.AddRect({95, 95, 10, 10}, {}); // partly inside: kept, the shader cuts it
    b.PushClip({200, 200, 10, 10});  // disjoint: everything inside is hidden
    // An empty intersection must hide everything. If it counted as no clip, this large rectangle
    // would be kept and the count would be 2.
    b.AddRect({0, 0, 1000, 1000}, {});
    EXPECT_EQ(b.QuadCount(), 1u);
}

TEST(Batch2DText, LaysOutOneQuadPerVisibleGlyphOnTheFontAtlas) {
    Batch2D b;
    const Font& font = TestFont();
    Vec2 size = b.AddText(font, "A B", {10, 10}, 32);
    EXPECT_EQ(b.QuadCount(), 2u); // the space has no quad
    ASSERT_EQ(b.Commands().size(), 1u);
    EXPECT_EQ(b.Commands()[0].font, font.Atlas());
    // The second parameter tells the kinds of quad apart: 2 marks text, where an image has 1.
    EXPECT_FLOAT_EQ(b.Vertices()[0].params.y, 2.0f);
    EXPECT_NEAR(size.x, font.MeasureLine("A B", 32), 1e-4f);
    EXPECT_NEAR(size.y, font.LineHeight(32), 1e-4f);
    // Glyphs sit left to right inside the line box (the field's padding reaches a little outside).
    EXPECT_LT(b.Vertices()[0].position.x, b.Vertices()[4].position.x);
    // The padding is given in atlas pixels at the bake size, so it is scaled to the drawn size of
    // 32 before it widens the limits.
    float pad = Font::kSdfPadding * 32 / Font::kBakeSize;
    for (const auto& v : b.Vertices()) {
        EXPECT_GE(v.position.y, 10 - pad - 0.01f);
        EXPECT_LE(v.position.y, 10 + size.y + pad);
    }
}

TEST(Batch2DText, BaselinePlacementMatchesTopLeftPlacement) {
    const Font& font = TestFont();
    Batch2D a, b;
    a.AddText(font, "Hello", {10, 50}, 30);
    // The baseline lies one ascent below the top of the line, so adding Ascent(30) to y has to
    // give the same glyph positions.
    b.AddTextAtBaseline(font, "Hello", {10, 50 + font.Ascent(30)}, 30);
    ASSERT_EQ(a.Vertices().size(), b.Vertices().size());
    for (size_t i = 0; i < a.Vertices().size(); ++i) {
        EXPECT_NEAR(a.Vertices()[i].position.x, b.Vertices()[i].position.x, 1e-3f);
        EXPECT_NEAR(a.Vertices()[i].position.y, b.Vertices()[i].position.y, 1e-3f);
    }
    // The half unit of tolerance lets the measured line differ slightly from the bare sum of the
    // two advances.
    EXPECT_NEAR(font.Advance('H', 30) + font.Advance('i', 30), font.MeasureLine("Hi", 30), 0.5f);
}

TEST(Batch2DText, TextAndPanelsInterleaveInOneCommand) {
    Batch2D b;
    const Font& font = TestFont();
    for (int i = 0; i < 5; ++i) {
        b.AddRect({0, i * 40.0f, 200, 36}, {0.2f, 0.6f, 1, 1}, 10);
        b.AddText(font, "Label", {8, i * 40.0f}, 24);
    }
    // A panel has no texture, so it can sit in the font atlas command. Ten alternating calls
    // therefore stay one draw, with their order kept inside it.
    EXPECT_EQ(b.Commands().size(), 1u);
}

TEST(Batch2DText, ShadowAndOutlineAddAShadowRunUnderneath) {
    Batch2D b;
    const Font& font = TestFont();
    TextStyle style;
    style.outlineWidth = 3;
    style.shadowOffset = {2, 3};
    b.AddText(font, "Hi", {0, 0}, 48, style);
    // Two glyphs in two runs make 4 quads. Vertices 0 to 7 belong to the shadow and 8 to 15 to the
    // text, so 0 and 8 are the same corner of H.
    ASSERT_EQ(b.QuadCount(), 4u);
    EXPECT_EQ(b.Vertices()[0].position - b.Vertices()[8].position, Vec2(2, 3)); // shadow first
    EXPECT_FLOAT_EQ(b.Vertices()[8].params.z, 3.0f); // at 48 px one canvas unit is one atlas pixel
    TextStyle wide;
    wide.outlineWidth = 100;
    b.Clear();
    b.AddText(font, "H", {0, 0}, 48, wide);
    // An outline of 100 is limited to less than the padding, because the distance field around a
    // glyph reaches no further.
    EXPECT_LT(b.Vertices()[0].params.z, Font::kSdfPadding);
}

TEST(Batch2DText, CentredTextInARectSitsInTheMiddle) {
    Batch2D b;
    const Font& font = TestFont();
    Rect2D button{100, 200, 300, 80};
    b.AddTextInRect(font, "PLAY", button, 40, {}, TextAlign::Center, TextAlign::Center);
    // The bounds start inverted, so the first vertex replaces both of them.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& v : b.Vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, button.Center().x, 4.0f);
    // The box is taken from the glyph quads and not from the line box. Capitals leave the space
    // for descenders empty, so the vertical middle gets the wider tolerance.
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, button.Center().y, 8.0f);
}

TEST(FontMetrics, MeasuresLinesKerningAndUnknownGlyphs) {
    const Font& font = TestFont();
    EXPECT_GT(font.GlyphCount(), 180u);
    EXPECT_FALSE(font.AtlasImage().Empty());
    EXPECT_EQ(font.AtlasImage().channels, 1);
    float one = font.MeasureLine("WWW", 20);
    EXPECT_NEAR(font.MeasureLine("WWW", 40), one * 2, 1e-3f);
    Vec2 two = font.Measure("WWW\nW", 20);
    // The width of a text is that of its widest line, here WWW, while the height counts both
    // lines.
    EXPECT_NEAR(two.x, one, 1e-4f);
    EXPECT_NEAR(two.y, 2 * font.LineHeight(20), 1e-4f);
    // A character the atlas lacks resolves to the question mark glyph, so callers still get
    // something to draw.
    EXPECT_EQ(font.Find(0x4E2D).codepoint, static_cast<uint32_t>('?')); // no CJK in the atlas
    EXPECT_EQ(font.Find(0x20AC).codepoint, 0x20ACu);
    EXPECT_GT(font.Ascent(10), 0);
    // Descent is negative: it is measured upward from the baseline, as ascent is.
    EXPECT_LT(font.Descent(10), 0);
}

TEST(FontMetrics, MissingFileIsAnErrorNotACrash) {
    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", nullptr, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    // This path is expected to be readable but hold plain text, so the failure comes from the
    // content check and has a different message from a missing file.
    EXPECT_EQ(Font::Load("/etc/hostname", nullptr, error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

TEST(FontMetrics, TruncatedFontFileIsRejectedBeforeParsing) {
    // The header is intact but the tables it lists run past the end of the file.
    std::ifstream in(Font::kDefaultPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file of 4096 bytes or less would not be shortened below, and the test would prove nothing.
    ASSERT_GT(bytes.size(), 4096u);
    testing_support::TempDir dir;
    auto path = (dir.Path() / "cut.ttf").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load opens the file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), 4096);
    std::string error;
    EXPECT_EQ(Font::Load(path, nullptr, error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

struct Utf8Case {
    const char* text;
    std::vector<uint32_t> codepoints;
};

class FontUtf8 : public ::testing::TestWithParam<Utf8Case> {};

// The decoder hands over one code point per call. Malformed input produces replacement characters
// instead of ending the text early.
TEST_P(FontUtf8, DecodesOrReplaces) {
    std::vector<uint32_t> out;
    ForEachCodepoint(GetParam().text, [&](uint32_t c) { out.push_back(c); });
    EXPECT_EQ(out, GetParam().codepoints);
}

// A bad byte gives one U+FFFD and decoding resumes at the next byte, so the sequence cut after two
// bytes gives two of them and the x after 0xFF survives. In the valid two-byte case, 0xC3 carries
// 3 and 0xA9 carries 0x29, and 3 * 64 + 0x29 = 0xE9.
INSTANTIATE_TEST_SUITE_P(Cases, FontUtf8,
                         ::testing::Values(Utf8Case{"ab", {'a', 'b'}}, Utf8Case{"\xC3\xA9", {0xE9}},
                                           Utf8Case{"\xE2\x82\xAC!", {0x20AC, '!'}},
                                           Utf8Case{"\xF0\x9F\x8C\xBD", {0x1F33D}},
                                           Utf8Case{"\xE2\x82", {0xFFFD, 0xFFFD}}, // cut short
                                           Utf8Case{"\xFFx", {0xFFFD, 'x'}}));

TEST(Batch2DCover, OnlyOpaquePlainSquareRectanglesCoverAndTheLargestIsKept) {
    const Rect2D whole{0, 0, 100, 200};
    // The letters run round the rectangle from the top left: a, b, c, d. The diagonals are
    // therefore a to c and b to d, and mid is where they cross.
    const Vec2 a(0, 0), b(100, 0), c(100, 200), d(0, 200), mid(50, 100);
    struct Case {
        const char* name;
        std::function<void(Batch2D&)> draw;
        Rect2D cover;
    };
    // An empty expected rectangle means the batch may not claim to hide anything. A missed cover
    // merely costs drawing time, while a wrong one would remove visible content.
    const std::vector<Case> cases = {
        {"an opaque rectangle",
         [&](Batch2D& x) {
             x.AddRect(whole, {1, 0, 0, 1});
         },
         whole},
        {"an opaque gradient",
         [&](Batch2D& x) {
             x.AddGradientRect(whole, {1, 0, 0, 1}, {0, 0, 1, 1});
         },
         whole},
        {"nearly opaque",
         [&](Batch2D& x) {
             // 0.99 * 255 is about 252, short of the full 255, so what lies beneath still shows a
             // little.
             x.AddRect(whole, {1, 0, 0, 0.99f});
         },
         {}},
        {"a gradient fading out",
         [&](Batch2D& x) {
             // The top is opaque but the bottom is clear, so both ends of a gradient have to be
             // checked.
             x.AddGradientRect(whole, {1, 0, 0, 1}, {1, 0, 0, 0});
         },
         {}},
        {"rounded corners",
         [&](Batch2D& x) {
             x.AddRect(whole, {1, 0, 0, 1}, 4);
         },
         {}},
        {"an image (its texture may be clear)", [&](Batch2D& x) { x.AddImage(whole, TextureId{3}); }, {}},
        {"cut by a mask",
         [&](Batch2D& x) {
             // The clip cuts the cover to the 100 by 50 part that is really drawn, and popping it
             // afterwards does not widen the cover again.
             x.PushClip({0, 0, 100, 50});
             x.AddRect(whole, {1, 0, 0, 1});
             x.PopClip();
         },
         {0, 0, 100, 50}},
        {"the largest of several",
         [&](Batch2D& x) {
             x.AddRect({0, 0, 10, 10}, {1, 0, 0, 1});
             x.AddRect(whole, {0, 1, 0, 1});
             // The areas are 100, 20000 and 2500: the second replaces the first, and this later,
             // smaller one must not replace the second.
             x.AddRect({0, 0, 50, 50}, {0, 0, 1, 1});
         },
         whole},
        {"two triangles on one diagonal",
         [&](Batch2D& x) {
             x.AddTriangles(std::vector<UiVertexLike>{{a}, {b}, {c}, {a}, {c}, {d}}, {1, 1, 1, 1});
         },
         whole},
        {"two triangles on the other diagonal",
         [&](Batch2D& x) {
             // The split runs from b to d here and the vertices start at another corner, so
             // recognition may not depend on one fixed order.
             x.AddTriangles(std::vector<UiVertexLike>{{b}, {c}, {d}, {d}, {a}, {b}}, {1, 1, 1, 1});
         },
         whole},
        {"one triangle twice",
         [&](Batch2D& x) {
             // Six vertices lie on corners, but d is missing: the same half is drawn twice and the
             // other half stays open.
             x.AddTriangles(std::vector<UiVertexLike>{{a}, {b}, {c}, {c}, {b}, {a}}, {1, 1, 1, 1});
         },
         {}},
        {"triangles crossing diagonals",
         [&](Batch2D& x) {
             // All four corners appear, yet the triangles share the side from b to c and not a
             // diagonal. The wedge between a, d and the middle stays uncovered.
             x.AddTriangles(std::vector<UiVertexLike>{{a}, {b}, {c}, {b}, {c}, {d}}, {1, 1, 1, 1});
         },
         {}},
        {"a corner off the rectangle",
         [&](Batch2D& x) {
             // The first triangle ends at the middle, which leaves the wedge between b, c and the
             // middle open.
             x.AddTriangles(std::vector<UiVertexLike>{{a}, {b}, {mid}, {a}, {c}, {d}}, {1, 1, 1, 1});
         },
         {}},
        {"textured triangles",
         [&](Batch2D& x) {
             x.AddTriangles(std::vector<UiVertexLike>{{a}, {b}, {c}, {a}, {c}, {d}}, {1, 1, 1, 1},
                            TextureId{2});
         },
         {}},
    };
    for (const Case& test : cases) {
        Batch2D batch;
        test.draw(batch);
        EXPECT_EQ(batch.OpaqueCover(), test.cover) << test.name;
        // A cover kept after Clear would let a reused batch hide things it no longer draws over.
        batch.Clear();
        EXPECT_TRUE(batch.OpaqueCover().Empty()) << test.name << ": kept after Clear";
    }
}

TEST(Batch2DCover, ABatchHidesTheViewportOnlyWhereItsCoverReachesEveryPixel) {
    const Mat4 screen = ScreenTransform(540, 960);
    const Vec2 viewport(540, 960);
    struct Case {
        const char* name;
        Rect2D rect;
        Mat4 transform;
        bool hides;
    };
    // A turn of 0.2 radians about the axis that points out of the screen, so edges no longer run
    // along the pixel rows.
    const Mat4 tilted = screen * glm::rotate(Mat4(1.0f), 0.2f, Vec3(0, 0, 1));
    // Pixel centres explain the close cases: 0.2 to 539.8 still contains the centres at 0.5 and
    // 539.5, while a width of 539 misses the last one. The tilted rectangle is large enough to
    // contain the whole screen but is still refused, because its edges are not parallel to the
    // screen's. In the scaled case, 1080 by 1920 at half size is exactly 540 by 960.
    const std::vector<Case> cases = {
        {"the screen exactly", {0, 0, 540, 960}, screen, true},
        {"past every edge", {-20, -20, 600, 1000}, screen, true},
        {"a fraction of a pixel short", {0.2f, 0, 539.6f, 960}, screen, true},
        {"a pixel short", {0, 0, 539, 960}, screen, false},
        {"half the screen", {0, 0, 540, 480}, screen, false},
        {"tilted", {-500, -500, 2000, 2000}, tilted, false},
        {"through a canvas scale",
         {0, 0, 1080, 1920},
         screen * glm::scale(Mat4(1.0f), Vec3(0.5f, 0.5f, 1.0f)),
         true},
    };
    for (const Case& test : cases) {
        Batch2D batch;
        batch.AddRect(test.rect, {0, 0, 0, 1});
        EXPECT_EQ(HidesViewport(batch, test.transform, viewport), test.hides) << test.name;
    }
    Batch2D clear;
    // This one spans the whole screen but is half transparent, so it provides no cover to test.
    clear.AddRect({0, 0, 540, 960}, {0, 0, 0, 0.5f});
    EXPECT_FALSE(HidesViewport(clear, screen, viewport));
}
