// What the window and the shadow map cost: MSAA samples of the back buffer (read once, when the window
// opens) and the shadow map's size (the quality controller halves it for a device that lost its
// shadows). Every value is authored.
#pragma once

#include "engine/content/ContentChecks.h"
#include "engine/content/ContentFields.h"

namespace furrow {

class GraphicsQualitySettings {
public:
    int MsaaSamples = 0;   // 0 (none) to 8
    int ShadowMapSize = 0; // texels per side, 256 to 4096

    static void Describe(engine::ContentFields<GraphicsQualitySettings>& fields) {
        fields.Field("MsaaSamples", &GraphicsQualitySettings::MsaaSamples)
            .Required()
            .Check(engine::checks::Within(0, 8));
        fields.Field("ShadowMapSize", &GraphicsQualitySettings::ShadowMapSize)
            .Required()
            .Check(engine::checks::Within(256, 4096));
    }
};

} // namespace furrow
