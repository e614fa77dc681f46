// A state of one of the game's state machines (tiles, fields, bodies, attachments, workers).
#pragma once

namespace furrow {

class IState {
public:
    virtual ~IState() = default;
    virtual void OnStateEnter() = 0;
    virtual void OnStateExit() = 0;
    // Runs before observers hear of the new state: what must be stored before anyone shows it (a
    // field's stage) is stored here, so a kill between the two never leaves the store behind the screen.
    virtual void OnStateChosen() {}
};

} // namespace furrow
