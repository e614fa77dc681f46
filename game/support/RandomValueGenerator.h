// The game's one random source. Every random draw of the game goes through the instance bound in the
// service container, so a run seeded with the same number (--seed, tests) repeats exactly. The draws are
// computed here from the raw Mersenne Twister output, not by the standard distributions, whose results
// differ between standard libraries.
#pragma once

#include <concepts>
#include <cstdint>
#include <random>

namespace furrow {

class RandomValueGenerator {
public:
    static constexpr std::uint32_t DefaultSeed = 5489u;

    explicit RandomValueGenerator(std::uint32_t seed = DefaultSeed) : _engine(seed) {}

    // Restarts the sequence: the draws after Seed(s) are the same as those of a new generator seeded s.
    void Seed(std::uint32_t seed) { _engine.seed(seed); }

    // Whole numbers: uniform from min to max, both included. Floats: uniform between min and max, both
    // reachable. Reversed bounds draw from the same interval as min and max swapped. Other types do not
    // compile.
    template <class T>
    requires std::same_as<T, std::int32_t> || std::same_as<T, float> T GenerateRandom(T min, T max) {
        if constexpr (std::same_as<T, float>)
            return GenerateFloat(min, max);
        else
            return GenerateInt(min, max);
    }

private:
    std::int32_t GenerateInt(std::int32_t min, std::int32_t max);
    float GenerateFloat(float min, float max);

    std::mt19937 _engine;
};

} // namespace furrow
