// engine/store/FileSync: hands what the store wrote to where it is kept for good. On the desktop the
// file system already is; in the browser the files live in memory and are copied to IndexedDB (the
// page registers the copy as Module.furrowSync), at most one copy in flight and one more queued.
// Main thread; call after every write that must survive a reload.
#pragma once

namespace engine {

void SyncStoredFiles();

} // namespace engine
