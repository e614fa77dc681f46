/*
 * Chooses the folder the authored content is read from and can validate it without starting the
 * game. The search goes from the most explicit source to the least: a folder named by the option
 * or the environment must be right or the search fails, while the implied places are just passed
 * over when they do not fit.
 */
#include "app/ContentLocation.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "game/frame/startup/ContentValidation.h"
#include "game/frame/startup/Game.h"
#include "game/frame/startup/GameContent.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace furrow::app {
namespace fs = std::filesystem;

namespace {

// One of the two folders is enough. The error_code overloads make a missing or unreadable path
// count as "no" instead of throwing.
bool IsContentFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path / "settings", error) || fs::is_directory(path / "scenes", error);
}

} // namespace

// /proc/self/exe is a Linux link; where it cannot be read the result is an empty path.
fs::path ExecutableFolder() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

fs::path FindContent(const std::string& contentOption, std::string& error) {
    if (!contentOption.empty()) {
        if (IsContentFolder(contentOption))
            return contentOption;
        error = "--content " + contentOption + ": not a content folder (no settings/ or scenes/ in it)";
        return {};
    }
    // A variable that is set but empty counts as unset.
    if (const char* fromEnvironment = std::getenv("FURROW_CONTENT_DIR");
        fromEnvironment && *fromEnvironment) {
        if (IsContentFolder(fromEnvironment))
            return fromEnvironment;
        error = std::string("FURROW_CONTENT_DIR=") + fromEnvironment + ": not a content folder";
        return {};
    }
    const fs::path beside = ExecutableFolder() / "content";
    // With the executable's folder unknown, `beside` is the bare relative path "content" and its
    // parent is empty; without this test a folder in the working directory would be picked up.
    if (!beside.parent_path().empty() && IsContentFolder(beside))
        return beside;
#ifdef FURROW_SOURCE_CONTENT_DIR
    if (IsContentFolder(FURROW_SOURCE_CONTENT_DIR))
        return FURROW_SOURCE_CONTENT_DIR;
#endif
    error = "no content folder found beside the executable; pass --content DIR";
    return {};
}

int CheckContent(const fs::path& content) {
    engine::ComponentRegistry registry;
    RegisterGameContent(registry);
    engine::ContentLibrary library(content, registry);
    try {
        // Reports failure by throwing, so the counts below are printed after a full pass.
        ValidateContent(library, GameOptions().startScene);
    } catch (const engine::ContentError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("content ok: %zu settings, %zu templates, %zu scenes\n", library.SettingsNames().size(),
                library.TemplateNames().size(), library.SceneNames().size());
    return 0;
}

} // namespace furrow::app
