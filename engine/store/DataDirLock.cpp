#include "engine/store/DataDirLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / FileName;
    _fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        _error = file.string() + ": cannot open the lock file (" + std::strerror(errno) + ")";
        return;
    }
    // flock, not fcntl: SQLite's own fcntl locks on the database stay independent of this one.
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _held = true;
        return;
    }
    _error = errno == EWOULDBLOCK ? "another Furrow is using " + dir.string()
                                  : file.string() + ": cannot lock (" + std::strerror(errno) + ")";
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0)
        ::close(_fd);
}

} // namespace engine
