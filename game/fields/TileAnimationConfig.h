// A group of self-tween controllers that play together: one wave of a field's appear or stage-complete
// effect. Fields hold arrays of these and stagger the groups.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "game/ui/SelfTweenController.h"

#include <vector>

namespace furrow {

struct TileAnimationConfig {
    std::vector<engine::Handle<SelfTweenController>> _appearController;

    void Play() const {
        for (const auto& controller : _appearController)
            if (SelfTweenController* c = controller.Get())
                c->Play();
    }
    void Reset() const {
        for (const auto& controller : _appearController)
            if (SelfTweenController* c = controller.Get())
                c->Reset();
    }

    static void Describe(engine::ContentFields<TileAnimationConfig>& fields) {
        fields.Field("_appearController", &TileAnimationConfig::_appearController);
    }
};

} // namespace furrow
