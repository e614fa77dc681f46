// One step of an attachment's working width: the visual groups added at this step, the trigger box's
// X size and centre, and (harvesting) where the side borders stand.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/Range.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace furrow {

class SizeUpgradeConfig {
public:
    float XColliderSize = 1;
    float XCenter = 0;

    // Only says whether BorderPositions is filled in; no game logic reads it.
    bool HasBorder() const { return _hasBorder; }
    // Local X of the left (Min) and right (Max) border.
    const Range<float>& BorderPositions() const { return _borderPositions; }
    const std::vector<engine::SceneObject*>& SizeGroups() const { return _sizeGroups; }

    // Shows or hides every object of this step.
    void Toggle(bool isActive) const;

    static void Describe(engine::ContentFields<SizeUpgradeConfig>& fields);

private:
    std::vector<engine::SceneObject*> _sizeGroups;
    bool _hasBorder = false;
    Range<float> _borderPositions;
};

} // namespace furrow
