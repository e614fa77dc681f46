// One level: the scene it is played in.
#pragma once

#include "engine/content/ContentChecks.h"

#include "engine/content/ContentFields.h"

#include <string>

namespace furrow {

struct LevelConfig {
    std::string SceneName;

    static void Describe(engine::ContentFields<LevelConfig>& fields) {
        fields.Field("SceneName", &LevelConfig::SceneName).Required().Check(engine::checks::NamesScene());
    }
};

} // namespace furrow
