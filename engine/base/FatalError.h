// engine/base/FatalError: the kind of failure a game cannot play on after (a collaborator that was never
// bound, content found broken while the game runs). Hook, event and task boundaries that log and go on
// for other errors halt the frame loop for these (FrameLoop::Halt); the owner of the loop then ends the
// run. Header only; any phase.
#pragma once

#include <stdexcept>

namespace engine {

class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
