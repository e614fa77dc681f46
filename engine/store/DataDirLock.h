// engine/store/DataDirLock: one game per data directory. An advisory lock on "<dir>/profile.lock", held
// from construction to destruction (the process's life in the game); the kernel drops it when the process
// dies, so a crash never leaves the folder locked. Owns the lock file's descriptor only. Main thread.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class DataDirLock {
public:
    static constexpr const char* FileName = "profile.lock";

    // Tries once, never waits. Held() tells whether this process now owns the folder.
    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool Held() const { return _fd >= 0 && _held; }
    // Why the lock is not held: another process has it, or the file could not be opened.
    const std::string& Error() const { return _error; }

private:
    int _fd = -1;
    bool _held = false;
    std::string _error;
};

} // namespace engine
