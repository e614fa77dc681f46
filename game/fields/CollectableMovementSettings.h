// Tuning of the collectable motions: the tweened slide, the arc jumps and the chasing flight.
// Several assets of this kind exist (crops, reward money); each is held inside the settings that use it.
#pragma once

#include "engine/base/Math.h"
#include "engine/curve/Curve.h"

namespace furrow {

class CollectableMovementSettings {
public:
    float LocalMoveTime() const { return _localMoveTime; }
    engine::Vec3 LocalCollectFinalScale() const { return _localCollectFinalScale; }
    const engine::Curve& LocalMoveCurve() const { return _localMoveCurve; }
    float JumpRandomCoef() const { return _jumpRandomCoef; }
    float DropResourceHigh() const { return _dropResourceHigh; }
    float JumpDuration() const { return _jumpDuration; }
    const engine::Curve& JumpCurve() const { return _jumpCurve; }
    engine::Vec3 JumpFinalScale() const { return _jumpFinalScale; }
    float CollectTime() const { return _collectTime; }
    engine::Vec3 FinalScale() const { return _finalScale; }
    const engine::Curve& CollectCurve() const { return _collectCurve; }

    template <class Self, class Fields>
    static void Describe(Self& self, Fields& fields) {
        fields.Field("_isLocalMovementEnabled", self._isLocalMovementEnabled);
        fields.Field("_localMoveTime", self._localMoveTime);
        fields.Field("_localCollectFinalScale", self._localCollectFinalScale);
        fields.Field("_localMoveCurve", self._localMoveCurve);
        fields.Field("_isCollectingByConverterEnabled", self._isCollectingByConverterEnabled);
        fields.Field("_jumpRandomCoef", self._jumpRandomCoef);
        fields.Field("_dropResourceHigh", self._dropResourceHigh);
        fields.Field("_jumpDuration", self._jumpDuration);
        fields.Field("_jumpCurve", self._jumpCurve);
        fields.Field("_jumpFinalScale", self._jumpFinalScale);
        fields.Field("_isCollectableCurrency", self._isCollectableCurrency);
        fields.Field("_collectTime", self._collectTime);
        fields.Field("_finalScale", self._finalScale);
        fields.Field("_collectCurve", self._collectCurve);
    }

private:
    // The three flags only group the fields for authors; no rule reads them.
    bool _isLocalMovementEnabled = true;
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
