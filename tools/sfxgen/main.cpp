// sfxgen: remakes the game's sound clips from their authored parameters.
//   sfxgen [PARAMS.json [OUT_DIR]]   (defaults: tools/sfxgen/sounds.json, content/sounds)
#include "tools/sfxgen/Synth.h"

#include <cstdio>
#include <exception>

// Loads the sound parameters, generates the clips into the output directory and prints the
// resulting paths to stdout. Errors go to stderr, and the exit status separates bad usage (2) from
// a failed run (1).
int main(int argc, char** argv) {
    // Only the first argument is checked for a dash, so "-h" prints the usage text.
    if (argc > 3 || (argc > 1 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: sfxgen [PARAMS.json [OUT_DIR]]\n");
        return 2;
    }
    // FURROW_SOURCE_DIR must expand to a string literal, because it is joined to the suffix at
    // compile time.
    const std::filesystem::path params = argc > 1 ? argv[1] : FURROW_SOURCE_DIR "/tools/sfxgen/sounds.json";
    const std::filesystem::path out = argc > 2 ? argv[2] : FURROW_SOURCE_DIR "/content/sounds";
    try {
        // If loading throws, Generate is never called.
        const sfxgen::Params loaded = sfxgen::LoadParams(params);
        for (const std::filesystem::path& file : sfxgen::Generate(loaded, out))
            std::printf("%s\n", file.string().c_str());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "sfxgen: %s\n", failure.what());
        return 1;
    }
    return 0;
}
