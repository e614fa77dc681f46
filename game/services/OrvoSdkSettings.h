// How the publisher SDK layer behaves on this machine, where no real SDK runs: its app key and the
// answers it gives to advertisement requests. Authored as a settings asset; the key never lives in code.
#pragma once

#include "game/frame/EnumTraits.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace furrow {

// What a shown rewarded video ends with.
enum class OrvoAdAnswer : std::int32_t {
    Reward = 0,     // the player watched it: reward earned
    ShowFailed = 1, // the video could not be shown
    NoAnswer = 2,   // the video never reports back (a hung SDK)
};

template <>
struct EnumTable<OrvoAdAnswer> {
    static constexpr std::string_view TypeName = "OrvoAdAnswer";
    static constexpr std::array Entries{
        EnumEntry<OrvoAdAnswer>{OrvoAdAnswer::Reward, "Reward"},
        EnumEntry<OrvoAdAnswer>{OrvoAdAnswer::ShowFailed, "ShowFailed"},
        EnumEntry<OrvoAdAnswer>{OrvoAdAnswer::NoAnswer, "NoAnswer"},
    };
};

struct OrvoSdkSettings {
    std::string AppKey;            // empty: events wait in the outbox, nothing could upload them
    bool RewardedAvailable = true; // false plays a phone with no ad fill
    OrvoAdAnswer RewardedAnswer = OrvoAdAnswer::Reward;
    float RewardedDelay = 0.5f; // real seconds from showing a video to its answer
    bool InterstitialAvailable = true;
    float InterstitialDelay = 0.5f; // real seconds until an interstitial closes

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("AppKey", self.AppKey);
        fields.Field("RewardedAvailable", self.RewardedAvailable);
        fields.Field("RewardedAnswer", self.RewardedAnswer);
        fields.Field("RewardedDelay", self.RewardedDelay);
        fields.Field("InterstitialAvailable", self.InterstitialAvailable);
        fields.Field("InterstitialDelay", self.InterstitialDelay);
    }
};

} // namespace furrow
