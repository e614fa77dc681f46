// game/ui/CameraRigSettings: the authored framings of the camera rig — one shot per rig state (what it
// follows, from where, how wide, how softly, and how long the blend into it takes), the state the rig
// opens in, and which states show objects. CameraRigFactory builds the rig from it.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"

#include <string>
#include <vector>

namespace furrow {

struct CameraShotConfig {
    // The rig state (and trigger) name.
    std::string State;
    // The level object the shot frames (a path in the level scene); empty: the player.
    std::string Anchor;
    // World-space offset from the framed object to the camera: above and south of it looks north.
    engine::Vec3 FollowOffset{0, 14, -11};
    // World-space offset from the framed object to the point the camera aims at.
    engine::Vec3 LookAtOffset{0};
    float FieldOfView = 50;
    // Seconds the shot takes to close about two thirds of the gap to a moving target.
    float Damping = 0.15f;
    // Seconds of the blend into this shot from whatever was shown.
    float BlendTime = 1;

    static void Describe(engine::ContentFields<CameraShotConfig>& fields) {
        fields.Field("State", &CameraShotConfig::State).Required();
        fields.Field("Anchor", &CameraShotConfig::Anchor);
        fields.Field("FollowOffset", &CameraShotConfig::FollowOffset).Required();
        fields.Field("LookAtOffset", &CameraShotConfig::LookAtOffset);
        fields.Field("FieldOfView", &CameraShotConfig::FieldOfView).Required();
        fields.Field("Damping", &CameraShotConfig::Damping);
        fields.Field("BlendTime", &CameraShotConfig::BlendTime).Required();
    }
};

class CameraRigSettings {
public:
    // The state shown when the level opens.
    std::string DefaultState;
    std::vector<CameraShotConfig> Shots;
    // The states whose shots show objects, in the order the controller offers them.
    std::vector<std::string> ShowObjectStates;
    float NearClip = 0.5f;
    float FarClip = 250;

    // The shot of `state`, or null.
    const CameraShotConfig* FindShot(std::string_view state) const {
        for (const CameraShotConfig& shot : Shots)
            if (shot.State == state)
                return &shot;
        return nullptr;
    }

    static void Describe(engine::ContentFields<CameraRigSettings>& fields) {
        fields.Field("DefaultState", &CameraRigSettings::DefaultState).Required();
        fields.Field("Shots", &CameraRigSettings::Shots).Required();
        fields.Field("ShowObjectStates", &CameraRigSettings::ShowObjectStates).Required();
        fields.Field("NearClip", &CameraRigSettings::NearClip);
        fields.Field("FarClip", &CameraRigSettings::FarClip);
    }
};

} // namespace furrow
