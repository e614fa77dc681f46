// How long the loading screen stays up and how it fades out. Every value is authored (no defaults).
#pragma once

#include "engine/content/ContentChecks.h"

#include "engine/content/ContentFields.h"
#include "engine/curve/Curve.h"

namespace furrow {

class LoadingSettings {
public:
    // Seconds the loading screen stays up at least; also the time that fills the loading bar.
    float LoadingTime = 0;
    // Seconds of each layer's fade-out.
    float FadeTime = 0;
    // Normalised time → fade progress.
    engine::Curve FadeCurve;

    static void Describe(engine::ContentFields<LoadingSettings>& fields) {
        fields.Field("LoadingTime", &LoadingSettings::LoadingTime)
            .Required()
            .Check(engine::checks::AtLeast(0));
        fields.Field("FadeTime", &LoadingSettings::FadeTime).Required().Check(engine::checks::AtLeast(0));
        fields.Field("FadeCurve", &LoadingSettings::FadeCurve).Required();
    }
};

} // namespace furrow
