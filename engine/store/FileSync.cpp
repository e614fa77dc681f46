/*
 * In browser builds, calls Module.furrowSync if the page set it; elsewhere does nothing.
 */
#include "engine/store/FileSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void SyncStoredFiles() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.furrowSync)
            Module.furrowSync();
    });
#endif
}

} // namespace engine
