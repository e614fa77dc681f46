/*
 * Finds the content folder, with the environment taking precedence over the path compiled in.
 */
#include "tests/support/ShippedContent.h"

#include <cstdlib>

namespace testing_support {

std::filesystem::path ShippedContentDir() {
    if (const char* dir = std::getenv("FURROW_CONTENT_DIR"))
        return dir;
    return FURROW_SOURCE_CONTENT_DIR;
}

} // namespace testing_support
