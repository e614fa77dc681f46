// Where the autoplay benchmarks find the authored content: FURROW_CONTENT_DIR when set, else the sources'.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace furrow::bench {

inline std::filesystem::path Content() {
    const char* fromEnvironment = std::getenv("FURROW_CONTENT_DIR");
    return fromEnvironment ? fromEnvironment : FURROW_SOURCE_CONTENT_DIR;
}

} // namespace furrow::bench
