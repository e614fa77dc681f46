// Helpers for a field that holds the cancellation source of "the current run" of an activity:
// starting a new run cancels the previous one.
#pragma once

#include "engine/base/Cancellation.h"

#include <memory>

namespace furrow {

struct AsyncTokenUtil {
    // Cancels and drops the source held in `source` (if any), puts a new one there and returns its token.
    static engine::CancellationToken RefreshToken(std::unique_ptr<engine::CancellationSource>& source) {
        if (!source) {
            source = std::make_unique<engine::CancellationSource>();
            return source->Token();
        }
        // The holder is kept for the new source: an activity restarted every frame allocates nothing.
        auto old = std::move(source);
        old->Cancel();
        *old = engine::CancellationSource();
        source = std::move(old);
        return source->Token();
    }

    // Cancels and drops the source held in `source`; the field becomes empty.
    static void CancelToken(std::unique_ptr<engine::CancellationSource>& source) {
        if (!source)
            return;
        auto old = std::move(source);
        old->Cancel();
    }
};

} // namespace furrow
