// Tuning of the collectable motions: the tweened slide, the arc jumps and the chasing flight.
// Several assets of this kind exist (crops, reward money); each is held inside the settings that use it.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "engine/curve/Curve.h"

namespace furrow {

// Read-only values for CollectableHelper, filled through Describe. The curves are handed out by
// reference and belong to this object, so a user that may outlive it has to take a copy, as the
// coroutine flights do.
class CollectableMovementSettings {
public:
    // One time for both the slide and its scaling, so they end together.
    float LocalMoveTime() const { return _localMoveTime; }
    engine::Vec3 LocalCollectFinalScale() const { return _localCollectFinalScale; }
    const engine::Curve& LocalMoveCurve() const { return _localMoveCurve; }
    // Scales the sideways push and the lift alike. With 0.5 and a DropResourceHigh of 2 the
    // control point rises by 1; with 0 the arc becomes a straight line.
    float JumpRandomCoef() const { return _jumpRandomCoef; }
    float DropResourceHigh() const { return _dropResourceHigh; }
    float JumpDuration() const { return _jumpDuration; }
    // Drives the arc and the jump's scale tween. It has to end at 1 for the arc to finish on its
    // end point.
    const engine::Curve& JumpCurve() const { return _jumpCurve; }
    engine::Vec3 JumpFinalScale() const { return _jumpFinalScale; }
    float CollectTime() const { return _collectTime; }
    engine::Vec3 FinalScale() const { return _finalScale; }
    // Read as the share of the remaining distance covered in each step and clamped to 0..1. An end
    // value of 1 is what makes the chase land on the target.
    const engine::Curve& CollectCurve() const { return _collectCurve; }

    // The strings are the names used in authored content, so renaming a member must leave its
    // string alone or existing assets no longer match.
    static void Describe(engine::ContentFields<CollectableMovementSettings>& fields) {
        fields.Field("_isLocalMovementEnabled", &CollectableMovementSettings::_isLocalMovementEnabled);
        fields.Field("_localMoveTime", &CollectableMovementSettings::_localMoveTime);
        fields.Field("_localCollectFinalScale", &CollectableMovementSettings::_localCollectFinalScale);
        fields.Field("_localMoveCurve", &CollectableMovementSettings::_localMoveCurve);
        fields.Field("_isCollectingByConverterEnabled",
                     &CollectableMovementSettings::_isCollectingByConverterEnabled);
        fields.Field("_jumpRandomCoef", &CollectableMovementSettings::_jumpRandomCoef);
        fields.Field("_dropResourceHigh", &CollectableMovementSettings::_dropResourceHigh);
        fields.Field("_jumpDuration", &CollectableMovementSettings::_jumpDuration);
        fields.Field("_jumpCurve", &CollectableMovementSettings::_jumpCurve);
        fields.Field("_jumpFinalScale", &CollectableMovementSettings::_jumpFinalScale);
        fields.Field("_isCollectableCurrency", &CollectableMovementSettings::_isCollectableCurrency);
        fields.Field("_collectTime", &CollectableMovementSettings::_collectTime);
        fields.Field("_finalScale", &CollectableMovementSettings::_finalScale);
        fields.Field("_collectCurve", &CollectableMovementSettings::_collectCurve);
    }

private:
    // The three flags only group the fields for authors; no rule reads them.
    bool _isLocalMovementEnabled = true;
    // Times start at 0, scales at 1 and curves as linear until content sets them.
    float _localMoveTime = 0;
    engine::Vec3 _localCollectFinalScale{1, 1, 1};
    engine::Curve _localMoveCurve = engine::Curve::Linear();
    bool _isCollectingByConverterEnabled = true;
    float _jumpRandomCoef = 0;
    float _dropResourceHigh = 0;
    float _jumpDuration = 0;
    engine::Curve _jumpCurve = engine::Curve::Linear();
    engine::Vec3 _jumpFinalScale{1, 1, 1};
    bool _isCollectableCurrency = true;
    float _collectTime = 0;
    engine::Vec3 _finalScale{1, 1, 1};
    engine::Curve _collectCurve = engine::Curve::Linear();
};

} // namespace furrow
