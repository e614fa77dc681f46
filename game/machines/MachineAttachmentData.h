// The authored record of one attachment a farmer's machine can carry.
#pragma once

#include "engine/content/ContentFields.h"
#include "game/frame/MachineAttachmentType.h"

namespace engine {
class SceneObject;
}

namespace furrow {

struct MachineAttachmentData {
    MachineAttachmentType AttachmentType = MachineAttachmentType::Planting;
    float ChangeDelay = 0;                     // seconds, player only
    engine::SceneObject* Attachment = nullptr; // in the farmer's own tree

    static void Describe(engine::ContentFields<MachineAttachmentData>& fields);
};

} // namespace furrow
