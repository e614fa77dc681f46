/*
 * Mirrors the stored tutorial step in a reactive property; Initialize fills it before subscribing
 * the handler that saves changes.
 */
#include "game/profile/TutorialData.h"

namespace furrow {

void TutorialData::Initialize() {
    Load();
    _step.Set(ConcreteData()->Step);
    _container.Subscribe(_step, [this](const TutorialStep& step) {
        ConcreteData()->Step = step;
        Save();
    });
}

void TutorialData::Reload() {
    LoadAfresh();
    _step.Set(ConcreteData()->Step);
    Save();
}

} // namespace furrow
