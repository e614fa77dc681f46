// Test helper: where the game's authored content is for tests that read the real thing.
#pragma once

#include <filesystem>

namespace testing_support {

// FURROW_CONTENT_DIR when set (CTest points it at the copy beside the binary), else the source tree's.
std::filesystem::path ShippedContentDir();

} // namespace testing_support
