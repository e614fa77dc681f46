// The player's tutorial step; written at once on every change.
#pragma once

#include "engine/di/Lifecycle.h"
#include "game/profile/ITutorialData.h"
#include "game/profile/StorageObject.h"
#include "game/profile/TutorialStorageData.h"
#include "game/support/SubscribersContainer.h"

namespace furrow {

class TutorialData final : public StorageObject<TutorialStorageData>,
                           public ITutorialData,
                           public engine::IInitializable,
                           public engine::IDisposable {
public:
    const engine::ReadOnlyReactiveProperty<TutorialStep>& Step() const override { return _step; }
    bool IsCompleted() const override { return _step.Value() == TutorialStep::Finish; }
    void SetupStep(TutorialStep step) override { _step.Set(step); }

    void Initialize() override;
    void Dispose() override { Save(); }
    // Reads the document again and tells the step's observers (after a wipe: a fresh record).
    void Reload();

private:
    engine::ReactiveProperty<TutorialStep> _step{TutorialStep::Start};
    SubscribersContainer _container;
};

} // namespace furrow
