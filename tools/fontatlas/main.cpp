// fontatlas: bakes the interface font's atlas into a file the game reads at its first start (the build
// puts one beside the binary), so a fresh save does not bake it while the window opens.
//   fontatlas OUT_FILE
#include "engine/render/Font.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: fontatlas OUT_FILE\n");
        return 2;
    }
    // Baked afresh, not read back: a stale copy is what this replaces.
    std::error_code ignored;
    std::filesystem::remove(argv[1], ignored);
    std::string error, problem;
    if (!engine::Font::LoadCached(engine::Font::kDefaultPath, argv[1], error, &problem)) {
        std::fprintf(stderr, "fontatlas: %s\n", error.c_str());
        return 1;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "fontatlas: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
