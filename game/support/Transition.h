// A conditional edge of a state machine: go to `To` when `Condition` holds.
#pragma once

#include <functional>
#include <utility>

namespace furrow {

template <class T>
class Transition {
public:
    Transition(T* to, std::function<bool()> condition) : _to(to), _condition(std::move(condition)) {}

    T* To() const { return _to; }
    const std::function<bool()>& Condition() const { return _condition; }

private:
    T* _to;
    std::function<bool()> _condition;
};

} // namespace furrow
