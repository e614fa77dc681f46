// Authored skin catalogue entries.
#pragma once

#include "engine/json/JsonFields.h"
#include "game/frame/EnumContent.h"
#include "game/frame/RarityType.h"
#include "game/frame/SkinPartType.h"
#include "game/frame/SkinType.h"
#include "game/frame/UnlockType.h"

namespace furrow {

// One catalogue row, identified by skin and part together. Members share the names of their types,
// so inside the class a plain SkinType means the member, and the types have to be written with
// ::furrow::.
class SkinPreset {
public:
    SkinPreset() = default;
    SkinPreset(::furrow::SkinType skin, ::furrow::SkinPartType part, ::furrow::RarityType rarity,
               ::furrow::UnlockType unlockType = ::furrow::UnlockType::Locked, int skinUnlockCount = 0)
        : SkinType(skin), SkinPartType(part), RarityType(rarity), _unlockType(unlockType),
          _skinUnlockCount(skinUnlockCount) {}

    ::furrow::SkinType SkinType = ::furrow::SkinType::Default;
    ::furrow::SkinPartType SkinPartType = ::furrow::SkinPartType::Default;
    ::furrow::RarityType RarityType = ::furrow::RarityType::Common; // display grouping only

    ::furrow::UnlockType UnlockType() const { return _unlockType; }
    // Rewarded advertisements needed when the unlock type is Ads.
    int SkinUnlockCount() const { return _skinUnlockCount; }

    // Compares all five members, so two rows for the same skin and part still differ if, say,
    // their rarity differs.
    bool operator==(const SkinPreset&) const = default;

    // Self is a template parameter so that one list of members serves both a const object being
    // written and a mutable one being read. The strings are the names used in the document;
    // renaming one stops existing catalogues from matching it.
    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("SkinType", self.SkinType);
        fields.Field("SkinPartType", self.SkinPartType);
        fields.Field("RarityType", self.RarityType);
        fields.Field("_unlockType", self._unlockType);
        fields.Field("_skinUnlockCount", self._skinUnlockCount);
    }

private:
    ::furrow::UnlockType _unlockType = ::furrow::UnlockType::Locked;
    std::int32_t _skinUnlockCount = 0;
};

class RarityPreset {
public:
    RarityPreset() = default;
    explicit RarityPreset(::furrow::RarityType rarity) : _rarityType(rarity) {}

    ::furrow::RarityType RarityType() const { return _rarityType; }

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("_rarityType", self._rarityType);
    }

private:
    ::furrow::RarityType _rarityType = ::furrow::RarityType::Common;
};

} // namespace furrow
