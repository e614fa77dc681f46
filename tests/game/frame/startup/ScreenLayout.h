// The shipped interface laid out on a phone's screen, and the rectangles its pieces take there.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/startup/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace startup_test {

struct ScreenRect {
    std::string name;
    float left, top, right, bottom;
};

// The screen box around `object`'s rectangle (a failure, and an empty box, when it has none).
inline ScreenRect RectOf(const engine::SceneObject& object, std::string name = {}) {
    const auto* rect = object.GetComponent<engine::RectTransform>();
    EXPECT_NE(rect, nullptr) << name;
    if (!rect)
        return {name, 0, 0, 0, 0};
    const auto corners = rect->WorldCorners();
    ScreenRect r{std::move(name), corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
        r.left = std::min(r.left, c.x);
        r.right = std::max(r.right, c.x);
        r.top = std::min(r.top, c.y);
        r.bottom = std::max(r.bottom, c.y);
    }
    return r;
}

inline bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every root canvas of the game's scenes laid out on `screen`, as the window gives it.
inline void LayOutCanvases(furrow::Game& game, engine::Vec2 screen) {
    std::vector<engine::Scene*> scenes{&game.Scenes().PersistentScene()};
    for (size_t i = 0; i < game.Scenes().SceneCount(); ++i)
        scenes.push_back(&game.Scenes().SceneAt(i));
    for (engine::Scene* scene : scenes)
        for (engine::Canvas* canvas : scene->FindComponents<engine::Canvas>(true))
            if (canvas->IsRootCanvas()) {
                canvas->SetScreenSize(screen);
                canvas->UpdateLayout();
            }
}

} // namespace startup_test
