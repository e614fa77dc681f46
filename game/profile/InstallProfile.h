// Binds the profile in the project-wide container: the key-value store, the preferences, skins, the
// Storage, the four profile objects and the two command factories.
#pragma once

#include "engine/di/Container.h"

#include <filesystem>

namespace furrow {

// Opens (or creates) <dataDir>/profile.sqlite3 now, so a foreign or damaged file is reported before
// anything starts (engine::StoreError, naming the file; the file is left as it is). Then binds, in order:
// the store, the preferences' link to it, SkinController (eager), Storage (eager), ProgressData,
// LevelData, User, TutorialData (each under its class and its interface; they load their documents in
// Initialize and save in Dispose), the save and load command factories. The services of InstallServices
// must be bound too. Call during installation, before Start.
void InstallProfile(engine::Container& container, const std::filesystem::path& dataDir);

// Deletes every stored key and has the profile objects start afresh, as on a first start: each reads
// its (now missing) document as the defaults, writes it and tells its observers; the preferences read
// their defaults. Throws std::runtime_error when the store refuses the deletion (nothing is reset).
void WipeProfile(engine::Container& container);

} // namespace furrow
