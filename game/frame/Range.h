// An authored pair of bounds (whole numbers or floats), with a membership test and random draws.
#pragma once

namespace furrow {

template <class T>
class Range {
public:
    Range() = default;
    Range(T min, T max) : _min(min), _max(max) {}

    T Min() const { return _min; }
    T Max() const { return _max; }
    void SetupMin(T value) { _min = value; }
    void SetupMax(T value) { _max = value; }

    // Both ends included. Min > Max is not checked: such a range contains nothing.
    bool IsInRange(T value) const { return _min <= value && value <= _max; }

    // A new draw from Min to Max on every call. `random` is the game's one seeded random source
    // (RandomValueGenerator), passed in so a headless run repeats exactly.
    template <class Random>
    T RandomValue(Random& random) const {
        return random.template GenerateRandom<T>(_min, _max);
    }

    friend bool operator==(const Range&, const Range&) = default;

private:
    T _min{};
    T _max{};
};

} // namespace furrow
