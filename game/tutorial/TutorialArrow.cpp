/*
 * Keeps a two-point line between the player and a target. Setup stores the target with its
 * activation type, activates the object and places the line at once; FixedUpdate then repeats the
 * placing through Follow. Hide clears both and deactivates the object.
 */
#include "game/tutorial/TutorialArrow.h"

#include "engine/core/SceneObject.h"
#include "game/frame/ArrowActivationTypeHelper.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"

#include <stdexcept>

namespace furrow {

void TutorialArrow::Describe(engine::ContentFields<TutorialArrow>& fields) {
    fields.Field("_minDistance", &TutorialArrow::_minDistance);
    fields.Field("_lineRenderer", &TutorialArrow::_lineRenderer).Required();
    fields.Field("_yOffset", &TutorialArrow::_yOffset);
}

void TutorialArrow::Awake() {
    engine::LineRenderer* line = _lineRenderer.Get();
    if (!line)
        throw std::invalid_argument("TutorialArrow on " + Object().Path() + ": _lineRenderer is missing");
    line->SetUseWorldSpace(true);
    // Two points must exist, since Follow writes indices 0 and 1.
    line->SetPositions({engine::Vec3(0), engine::Vec3(0)});
    line->SetEnabled(false);
    _isActive = false;
    // The controller may have pointed the arrow before this object first woke.
    if (!_target)
        Hide();
}

// Looked up on each call, so a replaced player is followed without a new Setup.
engine::Transform* TutorialArrow::Player() const {
    PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    return player ? &player->GetTransform() : nullptr;
}

void TutorialArrow::Setup(engine::Transform& target, ArrowActivationType activationType) {
    if (!ArrowActivationTypeHelper::IsNone(_currentActivationType) &&
        ArrowActivationTypeHelper::IsSituational(activationType))
        return;
    // Stored before SetActive, which may wake the object for the first time: Awake hides an arrow
    // that has no target.
    _target = target.Object().Weak();
    _currentActivationType = activationType;
    Object().SetActive(true);
    Follow();
}

void TutorialArrow::TryHide(ArrowActivationType activationType) {
    if (activationType == _currentActivationType)
        Hide();
}

void TutorialArrow::Hide() {
    _target.Reset();
    // Back to None, so that Setup accepts a Situational target again.
    _currentActivationType = ArrowActivationType::None;
    Object().SetActive(false);
}

void TutorialArrow::FixedUpdate() {
    Follow();
}

// Also on a new target, so its first frame does not show the old line.
void TutorialArrow::Follow() {
    engine::SceneObject* target = _target.Get();
    engine::Transform* player = Player();
    engine::LineRenderer* line = _lineRenderer.Get();
    if (!target || !player || !line)
        return;
    const engine::Vec3 from = player->Position();
    const engine::Vec3 to = target->GetTransform().Position();
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    // Both sides are squared, so no root is needed: with _minDistance 4 the line appears beyond 2
    // units. Offsets of 1.5 and 1.5 give 4.5 and draw it; 2 and 0 give exactly 4 and do not.
    const bool far = dx * dx + dz * dz > _minDistance;
    if (far != _isActive) {
        _isActive = far;
        line->SetEnabled(far);
    }
    if (!_isActive)
        return;
    line->SetPosition(0, {from.x, _yOffset, from.z});
    line->SetPosition(1, {to.x, _yOffset, to.z});
}

} // namespace furrow
