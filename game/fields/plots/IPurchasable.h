// Something on the farm that can be bought or become buyable, as the camera show sees it: it announces
// both moments and says where the camera should look.
#pragma once

#include "engine/reactive/Event.h"

namespace engine {
class Transform;
}

namespace furrow {

class IPurchasable {
public:
    virtual ~IPurchasable() = default;

    // Raised once when it becomes bought during play.
    virtual const engine::EventStream<IPurchasable&>& Purchased() const = 0;
    // Raised once when it becomes buyable during play.
    virtual const engine::EventStream<IPurchasable&>& AvailabilityChanged() const = 0;
    // The point the camera shows for it.
    virtual engine::Transform& ShowTransform() = 0;
};

} // namespace furrow
