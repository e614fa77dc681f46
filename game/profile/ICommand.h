// One storage operation: announces the end of each execution through `Completed`.
#pragma once

#include "engine/reactive/Event.h"

namespace furrow {

class ICommand {
public:
    virtual ~ICommand() = default;

    // Raised at the end of each execution, with the command and whether it succeeded.
    virtual const engine::EventStream<ICommand&, bool>& Completed() const = 0;
    virtual void Execute() = 0;
};

class AbstractCommand : public ICommand {
public:
    const engine::EventStream<ICommand&, bool>& Completed() const override { return _completed; }
    bool IsCompleted() const { return _isCompleted; }
    void Execute() override = 0;

protected:
    void OnCompleted(bool result) {
        _isCompleted = true;
        _completed.Invoke(*this, result);
    }

private:
    engine::Event<ICommand&, bool> _completed;
    bool _isCompleted = false;
};

} // namespace furrow
