// The tutorial's guide: a line on the ground from the player to the current step's target, drawn only
// while the player is farther from it than the authored distance. A Situational target never replaces
// a current one; a Prioritized one always does.
// Lives in the level scene beside its line renderer. Main thread; the line follows on the physics step.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/LineRenderer.h"
#include "game/frame/ArrowActivationType.h"

namespace furrow {

class GlobalData;

class TutorialArrow : public engine::Component {
public:
    TutorialArrow() = default;

    // Optional: without it the arrow follows no player and draws nothing.
    void Construct(GlobalData* globalData) { _globalData = globalData; }

    void Setup(engine::Transform& target, ArrowActivationType activationType);
    // Hides only a target shown for `activationType`.
    void TryHide(ArrowActivationType activationType);
    void Hide();

    ArrowActivationType CurrentActivationType() const { return _currentActivationType; }
    // The current target's object; none when hidden.
    engine::SceneObject* Target() const { return _target.Get(); }
    // Whether the line is drawn this physics step.
    bool IsActive() const { return _isActive; }
    engine::LineRenderer* Line() const { return _lineRenderer.Get(); }

    static void Describe(engine::ContentFields<TutorialArrow>& fields);

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Transform* Player() const;
    void Follow();

    // ---- authored
    // Compared with the squared horizontal distance to the target.
    float _minDistance = 4;
    engine::Handle<engine::LineRenderer> _lineRenderer;
    float _yOffset = 0.1f;

    bool _isActive = false;
    ArrowActivationType _currentActivationType = ArrowActivationType::None;
    // The target's object, so a target destroyed with its level reads as none.
    engine::Handle<engine::SceneObject> _target;
    GlobalData* _globalData = nullptr;
};

} // namespace furrow
