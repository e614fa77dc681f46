// libFuzzer target: any stored text fed to the profile document loader. The first byte picks the record;
// the rest is the document. The loader may reject (JsonError) but must never crash, hang or leak, and
// whatever it accepts must write back to a text that reads back to the same record (and the fast text
// writer must agree with the tree printer byte for byte).
#include "engine/json/Json.h"
#include "game/profile/LevelDataStorageData.h"
#include "game/profile/ProgressDataStorageData.h"
#include "game/profile/TutorialStorageData.h"
#include "game/profile/UserStorageData.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

template <class Record>
void Load(std::string_view text) {
    std::unique_ptr<furrow::StorageData> loaded;
    try {
        loaded = Record().NewFromJson(engine::ParseJson(text));
    } catch (const engine::JsonError&) {
        return;
    }
    // Accepted: writing it and reading that back must be a fixed point.
    const std::string written = engine::DumpJson(loaded->ToJson());
    const std::string again = engine::DumpJson(loaded->NewFromJson(engine::ParseJson(written))->ToJson());
    if (written != again || loaded->ToText() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        Load<furrow::UserStorageData>(text);
        break;
    case 1:
        Load<furrow::LevelDataStorageData>(text);
        break;
    case 2:
        Load<furrow::ProgressDataStorageData>(text);
        break;
    default:
        Load<furrow::TutorialStorageData>(text);
        break;
    }
    return 0;
}
