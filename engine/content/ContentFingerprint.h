// engine/content/ContentFingerprint: a digest of every file under a content folder, its path and its
// bytes. Folders with equal digests hold the same content; the digest is for one process (a cache of
// what was found in a folder), not for storing. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>

namespace engine {

std::uint64_t ContentFingerprint(const std::filesystem::path& root);

} // namespace engine
