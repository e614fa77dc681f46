// A reward lying on (or jumping onto) the reward warehouse's stack: what it is worth and how it moves.
#pragma once

#include "game/fields/ICollectable.h"
#include "game/profile/RewardItem.h"

namespace furrow {

class IRewardResource {
public:
    virtual ~IRewardResource() = default;

    virtual const furrow::RewardItem& RewardItem() const = 0;
    virtual void Setup(const furrow::RewardItem& rewardItem) = 0;
    virtual ICollectable& Collectable() = 0;
};

} // namespace furrow
