// A road the clients travel: the way in to a belt and the way out, as authored waypoints.
// Lives in the level scene. Main thread.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <vector>

namespace furrow {

struct Path {
    std::vector<engine::Transform*> EntryPoints;
    std::vector<engine::Transform*> ExitPoints;

    // World positions of `points`, in order; a point left out is skipped.
    static std::vector<engine::Vec3> Positions(const std::vector<engine::Transform*>& points) {
        std::vector<engine::Vec3> positions;
        for (const engine::Transform* point : points)
            if (point)
                positions.push_back(point->Position());
        return positions;
    }

    static void Describe(engine::ContentFields<Path>& fields) {
        fields.Field("EntryPoints", &Path::EntryPoints).Required();
        fields.Field("ExitPoints", &Path::ExitPoints).Required();
    }
};

class Road : public engine::Component {
public:
    Road() = default;

    furrow::Path Path;

    static void Describe(engine::ContentFields<Road>& fields) {
        fields.Field("Path", &Road::Path).Required();
    }
};

} // namespace furrow
