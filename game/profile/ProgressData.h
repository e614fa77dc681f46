// The player's level index; written at once on every change.
#pragma once

#include "engine/di/Lifecycle.h"
#include "game/frame/IProgressData.h"
#include "game/profile/ProgressDataStorageData.h"
#include "game/profile/StorageObject.h"
#include "game/support/SubscribersContainer.h"

namespace furrow {

class ProgressData final : public StorageObject<ProgressDataStorageData>,
                           public IProgressData,
                           public engine::IInitializable,
                           public engine::IDisposable {
public:
    const engine::ReadOnlyReactiveProperty<int>& LevelIndexProperty() const override { return _levelIndex; }
    int LevelIndex() const override { return _levelIndex.Value(); }
    void SetLevelIndex(int value) override { _levelIndex.Set(value < 0 ? 0 : value); }

    void Initialize() override;
    void Dispose() override { Save(); }
    // Reads the document again and tells the index's observers (after a wipe: a fresh record).
    void Reload();

private:
    SubscribersContainer _container;
    engine::ReactiveProperty<int> _levelIndex{0};
};

} // namespace furrow
