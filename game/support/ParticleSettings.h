// The particle effects by kind: one effect template per ParticleType. A settings asset
// (content/settings/ParticleSettings.json); a later preset of a kind already listed is ignored.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "game/frame/EnumContent.h"
#include "game/frame/ParticleType.h"

#include <vector>

namespace furrow {

class ParticleSettings {
public:
    struct ParticlePreset {
        engine::TemplateRef Particle; // its root carries a PooledParticle
        ParticleType Type = ParticleType::FruitCutter;

        // {"Particle": "Effects/FruitCutter", "Type": "FruitCutter"}: the kind by its value name.
        static void Describe(engine::ContentFields<ParticlePreset>& fields) {
            fields.Field("Particle", &ParticlePreset::Particle).Field("Type", &ParticlePreset::Type);
        }
    };

    std::vector<ParticlePreset> ParticlePresets;

    static void Describe(engine::ContentFields<ParticleSettings>& fields) {
        fields.Field("ParticlePresets", &ParticleSettings::ParticlePresets);
    }
};

} // namespace furrow
