/*
 * Turns a clip field into JSON and back. Read checks the path, loads the WAV under the library's
 * root and renames the clip to the authored path, which Write later emits; a null clip and JSON
 * null stand for each other.
 */
#include "engine/audio/AudioContent.h"

#include "engine/content/ContentLibrary.h"

#include <filesystem>

namespace engine {

void ContentValue<ClipPtr>::Read(const Json& json, ClipPtr& value, const ContentReadContext& context) {
    if (json.is_null()) {
        value = nullptr;
        return;
    }
    if (!json.is_string() || json.get_ref<const std::string&>().empty())
        context.Expected("the path of a WAV file under the content folder", json);
    const std::string& relative = json.get_ref<const std::string&>();
    // Normalising exposes climbs hidden mid-path: "sounds/../../x.wav" becomes "../x.wav" and is
    // refused, while "a/../x.wav" becomes "x.wav" and passes.
    const std::filesystem::path path(relative);
    // Content names files inside its own folder only.
    if (path.is_absolute() || path.lexically_normal().string().starts_with(".."))
        context.Fail("'" + relative + "' is outside the content folder");
    if (!context.Library())
        context.Fail("a sound file cannot be named here (no content folder)");
    std::string error;
    ClipPtr clip = LoadWav((context.Library()->Root() / path).string(), &error);
    if (!clip)
        context.Fail(error);
    // Named as authored, so a clip writes back as it was read.
    clip->SetName(relative);
    value = std::move(clip);
}

Json ContentValue<ClipPtr>::Write(const ClipPtr& value) {
    if (!value)
        return nullptr;
    return value->Name();
}

} // namespace engine
