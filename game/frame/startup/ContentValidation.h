// The one check of the authored content, run by the game before its first frame and by
// `furrow --check-content`: everything the game would otherwise fail on later. Every file is read
// strictly with the rules each class declares beside its fields (engine/content/ContentChecks.h), so a
// class added later is covered by its own Describe; the scenes the game opens by name must exist.
// Throws the first engine::ContentError (file, object, field). Main thread, before the game boots.
#pragma once

#include <string_view>

namespace engine {
class ContentLibrary;
}

namespace furrow {

void ValidateContent(engine::ContentLibrary& content, std::string_view startScene);

} // namespace furrow
