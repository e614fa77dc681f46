// The keys the game stores its records under, for tests that read or plant the stored documents.
#pragma once

namespace profile_test::keys {

inline constexpr const char* kUser = "Project.Meta.UserStorageData";
inline constexpr const char* kLevel = "Project.Meta.LevelData.LevelDataStorageData";
inline constexpr const char* kProgress = "Project.Meta.ProgressData.ProgressDataStorageData";
inline constexpr const char* kTutorial = "Project.Meta.TutorialData.TutorialStorageData";

} // namespace profile_test::keys
