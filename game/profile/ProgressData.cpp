#include "game/profile/ProgressData.h"

namespace furrow {

void ProgressData::Initialize() {
    Load();
    // A stored negative index is taken as it is; only the setter clamps.
    _levelIndex.Set(ConcreteData()->LevelIndex);
    _container.Subscribe(_levelIndex, [this](const int& value) {
        ConcreteData()->LevelIndex = value;
        Save();
    });
}

void ProgressData::Reload() {
    LoadAfresh();
    _levelIndex.Set(ConcreteData()->LevelIndex);
    Save();
}

} // namespace furrow
