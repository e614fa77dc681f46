// Where the game's authored content is, and the `--check-content` run.
#pragma once

#include <filesystem>
#include <string>

namespace furrow::app {

// The folder of the running executable (what the build put beside it), or empty when unknown.
std::filesystem::path ExecutableFolder();

// --content DIR when given; else $FURROW_CONTENT_DIR; else "content" beside the executable (the build
// copies it there); else the content folder of the source tree the binary was built from. On failure
// returns an empty path with a one-line `error`.
std::filesystem::path FindContent(const std::string& contentOption, std::string& error);

// Loads every settings file, template and scene under `content` the way the game would. Prints the first
// error to stderr and returns 1, or returns 0 when everything loads.
int CheckContent(const std::filesystem::path& content);

} // namespace furrow::app
