// The authored skin catalogue.
#pragma once

#include "game/profile/SkinPreset.h"

#include <vector>

namespace furrow {

class SkinSettings {
public:
    SkinSettings() = default;
    explicit SkinSettings(std::vector<SkinPreset> skinPresets) : _skinPresets(std::move(skinPresets)) {}

    // The presets of a part, in catalogue order.
    std::vector<SkinPreset> GetSkinPresets(SkinPartType part) const;
    std::vector<SkinType> GetSkins(SkinPartType part) const;
    // The part's selected skin, from the preferences.
    SkinType GetCurrentSkin(SkinPartType part) const;

    const std::vector<SkinPreset>& SkinPresets() const { return _skinPresets; }

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("_skinPresets", self._skinPresets);
    }

private:
    std::vector<SkinPreset> _skinPresets;
};

} // namespace furrow
