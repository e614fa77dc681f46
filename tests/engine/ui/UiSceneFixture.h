// Test helper: a scene with a portrait screen-space canvas and an event system, plus shorthands for
// building UI objects and feeding pointers.
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace ui_test {

using namespace engine;

// Both anchors are the same point, so nothing is stretched and the size delta is the full size,
// whatever the parent measures.
inline RectLayout Box(Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
    RectLayout l;
    l.anchorMin = l.anchorMax = anchor;
    l.pivot = pivot;
    l.anchoredPosition = position;
    l.sizeDelta = size;
    return l;
}

// The anchors span the parent and the delta adds nothing, so the rectangle follows the parent's
// size. Pivot and position keep RectLayout's defaults.
inline RectLayout Stretch() {
    RectLayout l;
    l.anchorMin = Vec2(0);
    l.anchorMax = Vec2(1);
    l.sizeDelta = Vec2(0);
    return l;
}

class UiScene : public ::testing::Test {
protected:
    UiScene() : scenes(loop), scene(scenes.CreateScene("UI")), events(scenes) {
        // The event system and the canvas are each told the screen size, and the two must agree
        // for a pointer position in pixels to land on what the canvas shows there.
        events.SetScreenSize(Vec2(540, 960));
        canvasObject = &scene.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = &canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        canvas->SetScreenSize(Vec2(540, 960)); // reference 1080x1920: scale 0.5
    }

    SceneObject& Ui(SceneObject& parent, const char* name, const RectLayout& layout) {
        SceneObject& o = parent.CreateChild(name);
        o.AddComponent<RectTransform>().SetLayout(layout);
        return o;
    }
    UiImage& ImageAt(SceneObject& parent, const char* name, const RectLayout& layout) {
        return Ui(parent, name, layout).AddComponent<UiImage>();
    }

    // One gesture has to keep one id from Down to Up; tests with several fingers pass different
    // ids.
    void Down(Vec2 p, int id = 1) {
        events.Process(PointerEvent{PointerEvent::Type::Down, id, PointerKind::Touch, p});
    }
    void MoveTo(Vec2 p, int id = 1) {
        events.Process(PointerEvent{PointerEvent::Type::Move, id, PointerKind::Touch, p});
    }
    void Up(Vec2 p, int id = 1) {
        events.Process(PointerEvent{PointerEvent::Type::Up, id, PointerKind::Touch, p});
    }
    // Press and release follow each other with no frame run in between.
    void Tap(Vec2 p, int id = 1) {
        Down(p, id);
        Up(p, id);
    }

    // Members are built in this order, and each of the next three is constructed from an earlier
    // one, so the declarations cannot be reordered.
    FrameLoop loop;
    SceneManager scenes;
    Scene& scene;
    EventSystem events;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace ui_test
