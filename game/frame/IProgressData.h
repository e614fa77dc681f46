// The index of the current level (one level is one in-game day; 0 is the tutorial level).
#pragma once

#include "engine/reactive/ReactiveProperty.h"

namespace furrow {

class IProgressData {
public:
    virtual ~IProgressData() = default;

    virtual const engine::ReadOnlyReactiveProperty<int>& LevelIndexProperty() const = 0;
    virtual int LevelIndex() const = 0;
    // A negative index is stored as 0.
    virtual void SetLevelIndex(int value) = 0;
};

} // namespace furrow
