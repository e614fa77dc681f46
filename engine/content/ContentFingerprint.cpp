/*
 * Walks a folder, following directory symlinks, sorts the relative paths of the regular files
 * found, and folds each path and then that file's bytes into one 64-bit number.
 */
#include "engine/content/ContentFingerprint.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

std::uint64_t ContentFingerprint(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code error;
    for (auto it =
             fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file(error))
            files.push_back(it->path().lexically_relative(root));
    // Directory iteration has no fixed order and every mix depends on the ones before it, so
    // unsorted paths could give one folder two digests.
    std::sort(files.begin(), files.end());
    // Path and bytes are hashed apart, so a byte moved across the boundary changes the digest.
    std::uint64_t digest = 14695981039346656037ull;
    const auto mix = [&digest](std::string_view bytes) {
        digest = (digest ^ std::hash<std::string_view>{}(bytes)) * 1099511628211ull;
    };
    std::string bytes;
    for (const fs::path& file : files) {
        mix(file.generic_string());
        // Opened at the end so that tellg gives the size; seekg then goes back before the read.
        std::ifstream in(root / file, std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        bytes.resize(static_cast<std::size_t>(std::max<std::streamoff>(size, 0)));
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        mix(bytes);
    }
    return digest;
}

} // namespace engine
