/*
 * Loads component templates from JSON files in a temporary folder and checks what the renderers
 * end up holding. Each test writes its templates, instantiates them through the content library
 * into a scene, then looks at the component and at the shared render resources. That path covers
 * baking models once per distinct description, sharing materials by name, falling back to defaults
 * and rejecting bad input with a useful message. One test skips the JSON and sets a model on
 * renderers with and without a world.
 */
#include "engine/render/RenderContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Members are built in the order they are declared, and that order matters: the scene manager
// takes the loop, and the render world takes the resources and the scene manager. The library
// comes last, so it is destroyed first.
struct RenderContent : ::testing::Test {
    testing_support::TempDir dir;
    ComponentRegistry registry;
    FrameLoop loop;
    SceneManager scenes{loop};
    RenderResources resources;
    RenderWorld world{resources, &scenes};
    Scene& scene = scenes.CreateScene("Test");

    // Runs before any test body, so the registry already knows the render components when the
    // library is created with it.
    RenderContent() { RegisterRenderContent(registry); }

    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = dir.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is fully
        // on disk before the library reads it.
        std::ofstream(file) << text;
    }
    // Created on first use, so a test can write its templates beforehand. Later calls return the
    // same library, and some tests go on to write more templates after that.
    ContentLibrary& Library() {
        if (!library)
            library = std::make_unique<ContentLibrary>(dir.Path(), registry);
        return *library;
    }
    std::unique_ptr<ContentLibrary> library;
};

// Two parts, of which only the cone sets its segments, and a material given by name alone. No
// colour is set on the renderer itself, only on the parts.
constexpr const char* kCrop = R"({
  "name": "Crop",
  "components": {"MeshRenderer": {
    "model": {"name": "Sprout", "parts": [
      {"shape": "Cylinder", "size": [0.1, 0.5, 0.1], "position": [0, 0.25, 0], "color": "#3C8C2E"},
      {"shape": "Cone", "size": [0.3, 0.4, 0.3], "position": [0, 0.7, 0], "color": "#E0B84A", "segments": 5}
    ]},
    "material": "Crops",
    "castShadows": false
  }}
})";

} // namespace

TEST_F(RenderContent, ModelsSharingANameButNotTheirPartsBakeApart) {
    Write("templates/Green.json",
          R"({"name": "Green", "components": {"MeshRenderer": {"model": {"name": "Tree",
        "parts": [{"shape": "Cone", "size": [1, 2, 1], "color": "#2E8B57"}]}}}})");
    Write("templates/Tall.json", R"({"name": "Tall", "components": {"MeshRenderer": {"model": {"name": "Tree",
        "parts": [{"shape": "Cone", "size": [1, 3, 1], "color": "#2E8B57"}]}}}})");
    // Meshes are counted as a difference, so the test does not depend on what the resources hold
    // at the start.
    const size_t meshesBefore = resources.MeshCount();
    // The two trees differ only in height, 2 against 3, while their model name is the same. The
    // order matters for the last check: Green is baked first, so the plain name must lead to its
    // mesh.
    MeshRenderer* green = Library().Instantiate(scenes, "Green").GetComponent<MeshRenderer>();
    MeshRenderer* tall = Library().Instantiate(scenes, "Tall").GetComponent<MeshRenderer>();
    MeshRenderer* again = Library().Instantiate(scenes, "Green").GetComponent<MeshRenderer>();
    ASSERT_TRUE(green && tall && again);
    EXPECT_NE(green->Mesh(), tall->Mesh()) << "a taller tree of the same name is its own mesh";
    EXPECT_EQ(green->Mesh(), again->Mesh());
    EXPECT_EQ(resources.MeshCount(), meshesBefore + 2);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the name begins with "Tree#".
    EXPECT_EQ(resources.MeshName(tall->Mesh()).rfind("Tree#", 0), 0u) << resources.MeshName(tall->Mesh());
    EXPECT_EQ(resources.MeshName(MeshId{}), "");
    EXPECT_EQ(resources.FindMesh("Tree"), green->Mesh()) << "content naming the model finds the first baked";
}

TEST_F(RenderContent, ModelsBakeOncePerNameAndMaterialsAreSharedByName) {
    Write("templates/Crop.json", kCrop);
    const size_t meshesBefore = resources.MeshCount();
    // Both references come from one template, so anything they share was found again and not made
    // twice.
    SceneObject& a = Library().Instantiate(scenes, "Crop");
    SceneObject& b = Library().Instantiate(scenes, "Crop");
    MeshRenderer* ra = a.GetComponent<MeshRenderer>();
    MeshRenderer* rb = b.GetComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(resources.MeshCount(), meshesBefore + 1) << "the second copy reuses the baked mesh";
    EXPECT_TRUE(ra->Mesh());
    EXPECT_EQ(ra->Mesh(), rb->Mesh());
    // Only shape and segments are set, because the size of a part does not change how many
    // triangles it has. The stalk keeps the default segments, just as its JSON does.
    ModelPart stalk;
    stalk.shape = PrimitiveShape::Cylinder;
    ModelPart ear;
    ear.shape = PrimitiveShape::Cone;
    ear.segments = 5;
    EXPECT_EQ(resources.GetMesh(ra->Mesh())->TriangleCount(),
              BuildPrimitive(stalk).TriangleCount() + BuildPrimitive(ear).TriangleCount());
    ASSERT_TRUE(ra->Material());
    EXPECT_EQ(ra->Material(), rb->Material());
    EXPECT_EQ(resources.GetMaterial(ra->Material())->name, "Crops");
    EXPECT_FALSE(ra->CastShadows());
    EXPECT_FALSE(ra->HasColorOverride()) << "no colour authored: the material's white";
}

TEST_F(RenderContent, ColourOverrideMeshByNameAndDefaultLook) {
    // Registered before the template is instantiated, since the JSON refers to the mesh by this
    // name and describes no model to bake.
    const MeshId tile = resources.AddMesh(MakeBox({1, 0.2f, 1}), "Tile");
    Write("templates/Ground.json",
          R"({"components": {"MeshRenderer": {"mesh": "Tile", "color": "#C9A574"}}})");
    // The JSON carries no name of its own, so the template is found by its file name.
    SceneObject& ground = Library().Instantiate(scenes, "Ground");
    MeshRenderer* renderer = ground.GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->Mesh(), tile);
    ASSERT_TRUE(renderer->HasColorOverride());
    // Hex channels are divided by 255 with no gamma conversion: C9 is 201, giving about 0.788, and
    // 74 is 116, giving about 0.455.
    EXPECT_NEAR(renderer->Color().r, 0xC9 / 255.0f, 1e-6);
    EXPECT_NEAR(renderer->Color().b, 0x74 / 255.0f, 1e-6);
    ASSERT_TRUE(renderer->Material());
    // The template names no material, so the renderer must fall back to the one called "Lit".
    EXPECT_EQ(resources.GetMaterial(renderer->Material())->name, "Lit");
}

TEST_F(RenderContent, ARendererWithoutAWorldKeepsItsNamesForLater) {
    MeshRenderer detached;
    // One shared description serves both renderers, so the only difference between them is whether
    // they belong to a scene.
    auto model = std::make_shared<ModelDescription>(ModelDescription{"Lonely", {ModelPart{}}});
    detached.SetModel(model);
    EXPECT_FALSE(detached.Mesh()) << "nothing to bake into without a world";

    SceneObject& o = scene.CreateObject("Late");
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.SetModel(model);
    // MeshKey gives the name a model is baked under, so finding the mesh by it shows that SetModel
    // baked it there and then.
    EXPECT_EQ(r.Mesh(), resources.FindMesh(MeshKey(*model))) << "a renderer already in a world bakes at once";
}

TEST_F(RenderContent, SpritesAndRejectedModels) {
    Write("templates/Sign.json",
          R"({"components": {"SpriteRenderer": {"size": [2, 1], "color": "#FFFFFF80", "facing": "Camera",
                                                "cornerRadius": 0.1}}})");
    SpriteRenderer* sprite = Library().Instantiate(scenes, "Sign").GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Size(), Vec2(2, 1));
    EXPECT_EQ(sprite->Facing(), SpriteFacing::Camera);
    // The last two hex digits are alpha: 80 is 128, about 0.502.
    EXPECT_NEAR(sprite->Color().a, 0x80 / 255.0f, 1e-6);

    // The middle field is the JSON for the MeshRenderer alone; the last is a piece of text the
    // error must contain.
    struct Case {
        const char* name;
        const char* renderer;
        const char* message;
    };
    // The cases cover a missing model name, an unknown enum value, and a stray field at part level
    // and at model level. For the enum, the message has to name the type.
    const Case cases[] = {
        {"NoName", R"({"model": {"parts": []}})", "a model needs a name"},
        {"BadShape", R"({"model": {"name": "X", "parts": [{"shape": "Teapot"}]}})", "PrimitiveShape"},
        {"BadPart", R"({"model": {"name": "X", "parts": [{"colour": "#FFFFFF"}]}})", "unknown field"},
        {"BadMember", R"({"model": {"name": "X", "meshes": []}})", "unknown field"},
    };
    for (const Case& c : cases) {
        // Each case gets a template file of its own, so one rejected template cannot stand in for
        // the next.
        Write(std::string("templates/") + c.name + ".json",
              std::string(R"({"components": {"MeshRenderer": )") + c.renderer + "}}");
        try {
            Library().Instantiate(scenes, c.name);
            // Reached only if nothing was thrown. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const ContentError& error) {
            // Only part of the message is compared, which leaves the rest of the wording free to
            // change. An exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST_F(RenderContent, LinesReadTheirPointsAndStyleAndRejectAnUnknownAlignment) {
    Write("templates/Guide.json", R"({"components": {"LineRenderer": {
        "positions": [[0, 0.1, 0], [4, 0.1, 3]], "worldSpace": true,
        "style": {"width": 0.5, "color": "#FFFFFF", "endColor": "#FFFFFF00", "alignment": "Ground"}}}})");
    LineRenderer* line = Library().Instantiate(scenes, "Guide").GetComponent<LineRenderer>();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->PositionCount(), 2u);
    EXPECT_EQ(line->Positions()[1], Vec3(4, 0.1f, 3));
    EXPECT_FLOAT_EQ(line->Style().width, 0.5f);
    EXPECT_EQ(line->Style().alignment, LineAlignment::Ground);
    // The end colour's alpha digits are 00, so the line fades out completely along its length.
    EXPECT_FLOAT_EQ(line->Style().endColor.a, 0.0f);
    EXPECT_FALSE(line->Style().loop) << "a member left out keeps its default";
    // Lying on the ground, the ribbon is flat: every vertex at the points' height.
    const MeshData ribbon = line->BuildRibbon(Vec3(0, 10, -10));
    // Without this the height check below would pass on an empty ribbon. The viewer stands at
    // height 10, which must not tilt a ribbon aligned to the ground.
    ASSERT_FALSE(ribbon.vertices.empty());
    for (const auto& vertex : ribbon.vertices)
        EXPECT_FLOAT_EQ(vertex.position.y, 0.1f);

    // Written after the library has already served "Guide", so it must also find templates added
    // later.
    Write("templates/Bent.json", R"({"components": {"LineRenderer": {"style": {"alignment": "Sideways"}}}})");
    try {
        Library().Instantiate(scenes, "Bent");
        ADD_FAILURE() << "an unknown alignment was accepted";
    } catch (const ContentError& error) {
        // The error has to name the enum type, so an author can tell which field holds the wrong
        // word.
        EXPECT_NE(std::string(error.what()).find("LineAlignment"), std::string::npos) << error.what();
    }
}
