// The game's only analytics reports.
#pragma once

#include <string>

namespace furrow {

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    // Every land plot of the level has been bought.
    virtual void TrackEnd() = 0;
    // A land plot became purchased; the id is its index in decimal.
    virtual void TrackCheckpointEvent(std::string checkpointId) = 0;
    virtual void TutorialStepStarted(int tutorialStep) = 0;
    virtual void TutorialStepCompleted() = 0;
};

} // namespace furrow
