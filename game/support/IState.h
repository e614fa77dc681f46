// A state of one of the game's state machines (tiles, fields, bodies, attachments, workers).
#pragma once

namespace furrow {

class IState {
public:
    virtual ~IState() = default;
    virtual void OnStateEnter() = 0;
    virtual void OnStateExit() = 0;
};

} // namespace furrow
