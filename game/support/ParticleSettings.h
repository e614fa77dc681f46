// The particle effects by kind: one effect template per ParticleType. A settings asset
// (content/settings/ParticleSettings.json); a later preset of a kind already listed is ignored.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/content/ContentLibrary.h"
#include "game/frame/EnumTraits.h"
#include "game/frame/ParticleType.h"

#include <vector>

namespace furrow {

class ParticleSettings {
public:
    struct ParticlePreset {
        engine::TemplateRef Particle; // its root carries a PooledParticle
        ParticleType Type = ParticleType::FruitCutter;
    };

    std::vector<ParticlePreset> ParticlePresets;

    static void Describe(engine::ContentFields<ParticleSettings>& fields) {
        fields.Field("ParticlePresets", &ParticleSettings::ParticlePresets);
    }
};

} // namespace furrow

// {"Particle": "Effects/FruitCutter", "Type": "FruitCutter"}: the kind by its value name.
template <>
struct engine::ContentValue<furrow::ParticleSettings::ParticlePreset> {
    static void Read(const Json& json, furrow::ParticleSettings::ParticlePreset& value,
                     const ContentReadContext& context) {
        if (!json.is_object())
            context.Expected("an object", json);
        for (const auto& [member, field] : json.items()) {
            const ContentReadContext at = context.Member(member);
            if (member == "Particle") {
                ReadContent(field, value.Particle, at);
            } else if (member == "Type") {
                if (!field.is_string() || !furrow::EnumTraits<furrow::ParticleType>::TryParse(
                                              field.get_ref<const std::string&>(), value.Type))
                    at.Expected("a ParticleType name", field);
            } else {
                at.Fail("unknown field");
            }
        }
    }
    static Json Write(const furrow::ParticleSettings::ParticlePreset& value) {
        Json out = Json::object();
        out["Particle"] = WriteContent(value.Particle);
        out["Type"] = furrow::EnumTraits<furrow::ParticleType>::ToName(value.Type);
        return out;
    }
};
