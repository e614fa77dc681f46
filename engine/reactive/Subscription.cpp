/*
 * Turns an exception thrown by an observer handler into a log line.
 */
#include "engine/reactive/Subscription.h"

#include "engine/base/Log.h"

#include <exception>
#include <string>

namespace engine::detail {

void ReportHandlerFailure() noexcept {
    try {
        // Rethrows the current exception to sort it by type; with none active, this terminates.
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("observer handler threw: ") + e.what());
    } catch (...) {
        LogError("observer handler threw a non-standard exception");
    }
}

} // namespace engine::detail
