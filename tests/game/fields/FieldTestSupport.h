// A farm for the tile and field tests: the profile (a real level document on disk, restartable), the
// frame loop with tasks and tweens, the services tiles and fields are injected with, and fields of tiles
// built in code the way content builds them.
#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenManager.h"
#include "game/fields/ConnectedPlantingField.h"
#include "game/fields/FieldsContent.h"
#include "game/fields/HarvestSettings.h"
#include "game/fields/PlantingField.h"
#include "game/fields/SowingTile.h"
#include "game/fields/SowingTileSettings.h"
#include "game/frame/GlobalData.h"
#include "game/frame/ILevelData.h"
#include "game/machines/BaseFarmer.h"
#include "game/machines/PlayerController.h"
#include "game/machines/SpeedAffectorSettings.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PoolManager.h"
#include "tests/game/profile/ProfileFakes.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fields_test {

using namespace engine;
using namespace furrow;

// A harvest store that counts what it is given, up to a capacity.
class CountingStore final : public IHarvestBackpack {
public:
    explicit CountingStore(int capacity = 1000) : capacity(capacity) {}
    engine::Transform* Transform() const override { return nullptr; }
    void SetTransform(engine::Transform*) override {}
    const ReadOnlyReactiveCollection<HarvestType>& CollectedHarvests() const override { return _items; }
    const HarvestCountMap& CollectedHarvestsDictionary() const override { return _counts; }
    std::int32_t GetCount(HarvestType) const override { return collected; }
    bool CanCollect(HarvestType) const override {
        ++asked;
        return collected < capacity;
    }
    void Collect(HarvestType type) override {
        ++collected;
        types.push_back(type);
    }
    void Collect(HarvestType type, std::int32_t count) override {
        for (int i = 0; i < count; ++i)
            Collect(type);
    }
    HarvestType Get() override { return HarvestType::Wheat; }
    void Get(HarvestType, std::int32_t) override {}

    int capacity;
    int collected = 0;
    mutable int asked = 0;
    std::vector<HarvestType> types;

private:
    ReactiveCollection<HarvestType> _items;
    HarvestCountMap _counts;
};

// A staff worker reduced to what a field asks of its farmer: its harvest store.
class StaffDouble final : public BaseFarmer {
public:
    CountingStore store;

protected:
    void Awake() override { Init(store); }
    std::unique_ptr<::furrow::AttachmentController> GetAttachmentController() override { return nullptr; }
};

struct FieldParts {
    PlantingField* field = nullptr;
    ConnectedPlantingField* connected = nullptr;
    SceneObject* root = nullptr;
    std::vector<SowingTile*> tiles;
};

class Farm {
public:
    // Everything on disk (the profile, the fruit template) goes under `root`, a fresh temporary folder
    // when none is given.
    explicit Farm(std::filesystem::path root = {});
    ~Farm();

    // Stops everything but the document on disk and starts again from it, as a restart of the game does.
    void Restart();
    // Frames of `seconds` each.
    void Frames(int count, float seconds = 1.0f / 60.0f);

    // A field of `tiles` tiles on plot `plot` (each tile: a ground renderer, a crop with two fruit and a
    // trigger), with its trigger box, not yet prepared. Plots are prepared with PreparePlots.
    PlantingField& AddField(const std::string& name, int tiles, Vec3 position = Vec3(0),
                            HarvestType crop = HarvestType::Wheat);
    ConnectedPlantingField& AddConnectedField(PlantingField& parent, const std::string& name, int tiles,
                                              Vec3 position);
    // The level's plots with these prices (0: bought from the start).
    void PreparePlots(const std::vector<int>& prices);
    StaffDouble& AddStaff(PlantingField& field);
    // The player with two plain bodies (on foot and machine) and its harvest store, registered in
    // GlobalData. Fruit thrown for it come from a pooled template written to a content folder.
    PlayerController& AddPlayer(Vec3 position = Vec3(0));
    // The player drives (or walks) on `field`, which becomes the current field.
    void Drive(PlayerController& player, PlantingField* field, bool inMachine = true);
    // Pooled fruit taken and not yet returned.
    size_t FruitOut() const;

    // Every tile of the field touched once by an attachment of `type`.
    static void Touch(PlantingField& field, MachineAttachmentType type, int count = -1);
    static int CountIn(const std::vector<SowingTile*>& tiles, SowingStateType type);

    ILevelData& LevelData() { return profile->Get<ILevelData>(); }
    Container& Game() { return *game; }

    std::optional<testing_support::TempDir> dir;
    std::filesystem::path root;
    std::unique_ptr<profile_test::ProfileApp> profile;
    FrameLoop loop;
    TaskScheduler tasks{loop};
    SceneManager scenes{loop};
    TweenManager tweens;
    PhysicsSystem physics{scenes};
    ComponentRegistry registry;
    SowingTileSettings tileSettings;
    HarvestSettings harvestSettings;
    PoolSettings poolSettings;
    ParticleSettings particleSettings;
    GlobalData globalData;
    SpeedAffectorSettings speedAffectorSettings;
    std::unique_ptr<ContentLibrary> content; // the fruit template
    std::unique_ptr<Container> game;
    Scene* scene = nullptr;
    std::vector<PlantingField*> fields;

private:
    void Start();
    void Stop();
    SowingTile& AddTile(SceneObject& parent, int index, Vec3 position);
};

// Stage colours far apart, so a fade's progress reads plainly in any channel.
SowingTileSettings TestTileSettings(float transitionTime = 0);
HarvestSettings TestHarvestSettings(int harvestMin = 1, int harvestMax = 1);

} // namespace fields_test
