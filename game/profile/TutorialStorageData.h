// The tutorial record: the current step, saved as its number.
#pragma once

#include "game/frame/TutorialStep.h"
#include "game/profile/StorageData.h"

#include <string_view>

namespace furrow {

class TutorialStorageData final : public StorageRecord<TutorialStorageData> {
public:
    static constexpr std::string_view FullTypeName = "Project.Meta.TutorialData.TutorialStorageData";

    TutorialStep Step = TutorialStep::Start;

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("Step", self.Step);
    }
};

} // namespace furrow
