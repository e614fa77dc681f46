#include "game/profile/InstallProfile.h"

#include "engine/store/KeyValueStore.h"
#include "game/frame/LocalConfig.h"
#include "game/profile/LevelData.h"
#include "game/profile/ProgressData.h"
#include "game/profile/SkinController.h"
#include "game/profile/Storage.h"
#include "game/profile/TutorialData.h"
#include "game/profile/User.h"
#include "game/services/OrvoSdk.h"

#include <memory>
#include <stdexcept>

namespace furrow {
namespace {

constexpr int kSaveBusyTimeoutMs = 4;

struct StoreHolder {
    StoreHolder() = default;
    explicit StoreHolder(std::shared_ptr<engine::KeyValueStore> held) : store(std::move(held)) {}
    std::shared_ptr<engine::KeyValueStore> store;
};

// Points the preferences at the store for as long as the container holds it (it is destroyed before
// the store, having been created after it).
class LocalConfigLink {
public:
    void Construct(engine::KeyValueStore& store) { LocalConfig::Attach(&store); }
    ~LocalConfigLink() { LocalConfig::Attach(nullptr); }
};

// The SDK layer attaches the level to its analytics events, as the real SDK does.
class SdkLevelLink {
public:
    void Construct(OrvoSdk* sdk, IProgressData& progress) {
        if (sdk)
            sdk->SetLevelSource([&progress] { return progress.LevelIndex(); });
    }
};

} // namespace

void InstallProfile(engine::Container& container, const std::filesystem::path& dataDir) {
    auto opening = std::make_shared<ProfileOpening>();
    std::shared_ptr<engine::KeyValueStore> store =
        engine::KeyValueStore::OpenChecked(dataDir / engine::KeyValueStore::FileName, &opening->setAside);
    container.Bind<ProfileOpening>()
        .FromMethod([opening](engine::Container&) { return std::make_unique<ProfileOpening>(*opening); })
        .NonLazy();
    // Saves run inside a frame: a lock held by another program fails the write at once instead of
    // stalling play, and the Storage writes it again at its next save.
    store->SetBusyTimeout(kSaveBusyTimeoutMs);
    container.BindInstance(*store);
    // The container owns the store through this holder, made first and therefore destroyed last.
    container.Bind<StoreHolder>()
        .FromMethod([store](engine::Container&) { return std::make_unique<StoreHolder>(store); })
        .NonLazy();
    container.Bind<LocalConfigLink>().NonLazy();

    container.Bind<SkinController>().NonLazy();
    container.Bind<Storage>().NonLazy();
    container.Bind<ProgressData>().As<IProgressData>();
    container.Bind<LevelData>().As<ILevelData>();
    container.Bind<User>().As<IUser>();
    container.Bind<TutorialData>().As<ITutorialData>();
    container.BindFactory<SaveStorageDataCommand, IStoragable&>();
    container.BindFactory<LoadStorageDataCommand, IStoragable&>();
    container.Bind<SdkLevelLink>().NonLazy();
}

void WipeProfile(engine::Container& container) {
    if (!container.Resolve<Storage>().Wipe())
        throw std::runtime_error("the stored data could not be deleted");
    // Each one again as the installation made them, so the documents come out as on a first start. They
    // are bound under their interfaces only.
    if (auto* progress = dynamic_cast<ProgressData*>(container.TryResolve<IProgressData>()))
        progress->Reload();
    if (auto* level = dynamic_cast<LevelData*>(container.TryResolve<ILevelData>()))
        level->Reload();
    if (auto* user = dynamic_cast<User*>(container.TryResolve<IUser>()))
        user->Reload();
    if (auto* tutorial = dynamic_cast<TutorialData*>(container.TryResolve<ITutorialData>()))
        tutorial->Reload();
}

} // namespace furrow
