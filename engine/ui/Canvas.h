// engine/ui/Canvas: the root of a UI tree — screen space (scaled for the screen from a reference
// resolution) or world space (a panel in the 3-D world) — plus the two helpers that act on whole
// subtrees: CanvasGroup (opacity, interactivity, raycast blocking) and RectMask (rectangular clipping).
// Owns the canvas's space, its layout pass and the walk that lists its graphics in drawing order;
// does not own pointer routing (EventSystem) nor drawing (UiDraw).
// Main thread. The layout pass runs in LateUpdate and whenever routing or drawing needs it.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenProperties.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiGeometry.h"

#include <functional>
#include <optional>
#include <vector>

namespace engine {

class Graphic;
class RectTransform;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas : public Component {
public:
    using CameraSource = std::function<std::optional<UiCameraView>()>;

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    bool IsScreenSpace() const { return RootCanvas()._renderMode != CanvasRenderMode::WorldSpace; }
    // Higher orders draw later and take pointers first.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // ---- scaling (screen space)
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 size) { _referenceResolution = size; }
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = match; }
    void SetConstantScaleFactor(float scale) { _constantScale = scale; }
    // UI units → pixels: from the scaler for screen-space roots, the root's for nested canvases, 1 in world
    // space.
    float ScaleFactor() const;

    // The drawable size in pixels; the event system and the draw pass keep it current.
    Vec2 ScreenSize() const { return RootCanvas()._screenSize; }
    void SetScreenSize(Vec2 pixels) { _screenSize = pixels; }

    // The camera a ScreenSpaceCamera canvas renders through, or the one that looks at a world-space panel.
    void SetCameraSource(CameraSource source) { _camera = std::move(source); }
    // None for overlay canvases (and for others without a camera).
    std::optional<UiCameraView> EventCamera() const;

    // Text measures with this font (null: the fixed headless metrics). Must outlive the canvas.
    void SetFontMetrics(const IFontMetrics* metrics) { _font = metrics; }
    const IFontMetrics& FontMetrics() const;

    bool IsRootCanvas() const;
    const Canvas& RootCanvas() const;
    Canvas& RootCanvas();

    // The root rectangle (around its pivot) and the canvas space → world matrix.
    UiRect RootRect() const;
    Mat4 CanvasToWorld() const;

    // Runs layout groups top-down and writes every rectangle into its Transform.
    void UpdateLayout();

    // Content (UiContent.h): "renderMode", "sortingOrder", "scaleMode", "referenceResolution",
    // "matchWidthOrHeight".
    static void Describe(ContentFields<Canvas>& fields);

    // One graphic of the canvas in drawing order, with what its ancestors do to it.
    struct GraphicEntry {
        Graphic* graphic;
        int depth;                  // drawing order in the canvas, 0 first
        float alpha;                // product of the CanvasGroup alphas above it
        bool blocksRaycasts;        // every CanvasGroup above it lets raycasts through
        bool interactable;          // every CanvasGroup above it is interactable
        std::optional<UiRect> clip; // canvas space; the intersection of the masks above it
        int sortingOrder;           // of the nearest (nested) canvas
    };
    // Every active graphic under this (root) canvas, skipping nested canvases' own ordering rules
    // beyond their sorting order. The second form refills `out`, so a caller that keeps it allocates
    // nothing once it has grown.
    std::vector<GraphicEntry> CollectGraphics() const;
    void CollectGraphics(std::vector<GraphicEntry>& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0.5f;
    float _constantScale = 1;
    Vec2 _screenSize{1080, 1920};
    CameraSource _camera;
    const IFontMetrics* _font = nullptr;
};

// Opacity and interactivity of a whole subtree.
class CanvasGroup : public Component, public ITweenProperties {
public:
    bool HasTweenProperty(TweenProperty property) const override { return property == TweenProperty::Alpha; }
    Vec4 GetTweenProperty(TweenProperty) const override { return Vec4(_alpha, 0, 0, 0); }
    void SetTweenProperty(TweenProperty, Vec4 value) override { SetAlpha(value.x); }

    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    // Stops the groups above from reaching below this one.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // Content (UiContent.h): "alpha", "interactable", "blocksRaycasts".
    static void Describe(ContentFields<CanvasGroup>& fields);

    // What the groups on `object` and above it add up to.
    static float EffectiveAlpha(const SceneObject& object);
    static bool EffectiveInteractable(const SceneObject& object);
    static bool EffectiveBlocksRaycasts(const SceneObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// Clips everything under it (drawing and pointer hits) to its own rectangle.
class RectMask : public Component {};

} // namespace engine
