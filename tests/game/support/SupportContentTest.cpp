// The pools and particle emitters as the game builds them: settings and templates read from content
// files, and the level flow's real load returning every pooled object.
#include "game/support/SupportContent.h"
#include "engine/content/ContentLibrary.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/FrameContent.h"
#include "game/frame/IProgressData.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/LocalConfig.h"
#include "game/support/AudioManager.h"
#include "game/support/ParticleSettings.h"
#include "game/support/ParticlesManager.h"
#include "game/support/PooledAudio.h"
#include "tests/game/support/PoolTestSupport.h"
#include "tests/support/ShippedContent.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

using namespace engine;
using namespace furrow;
using namespace pool_test;

namespace {

// Level progress held in memory, so the level flow can run without a save. Negative indexes become
// 0.
class Progress final : public IProgressData {
public:
    const ReadOnlyReactiveProperty<int>& LevelIndexProperty() const override { return index; }
    int LevelIndex() const override { return index.Value(); }
    void SetLevelIndex(int value) override { index.Set(value < 0 ? 0 : value); }
    ReactiveProperty<int> index{0};
};

// Writes a small set of templates, settings and one scene into a temporary folder and reads them
// back through a real ContentLibrary, so the tests cover parsing as well as behaviour.
class SupportContent : public PoolFixture {
protected:
    // Component types are registered and the basic files written before the library is made. Tests
    // may still add files afterwards, as those for ParticleSettings do before loading them.
    SupportContent() {
        RegisterSupportContent(registry);
        RegisterFrameContent(registry);
        registry.Register<Pooled>("Pooled");
        Write("templates/Fruit.json", R"({"name": "Fruit", "components": {"Pooled": {}}})");
        Write("templates/Client.json",
              R"({"name": "Client", "components": {"Pooled": {"_freeTimeout": 0}}})");
        Write("templates/Effects/DirtA.json", R"({"name": "DirtA", "components": {"PooledParticle": {}}})");
        Write("templates/Effects/DirtB.json", R"({"name": "DirtB", "components": {"PooledParticle": {}}})");
        Write("templates/Sound.json", R"({"name": "Sound", "components": {"PooledAudio": {}}})");
        Write("settings/PoolSettings.json",
              R"({"FruitItem": "Fruit", "Client": "Client", "PooledAudio": "Sound"})");
        Write("settings/LevelSettings.json",
              R"({"_tutorialLevelConfig": {"SceneName": "Farm"},
                  "_coinPresets": [{"LevelIndex": {"Min": 0, "Max": 0}, "Coin": 1}],
                  "ResultDelay": 1, "FailDelay": 1})");
        Write("scenes/Farm.json", R"({"objects": [{"name": "Farm"}]})");
        library = std::make_unique<ContentLibrary>(dir.Path(), registry);
    }

    // Creates missing folders, as for templates/Effects. The stream is a temporary, so the file is
    // flushed and closed when the statement ends and can be read straight after.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // The level flow of the game, loading "Farm" for level index 0.
    LevelFlowController& MakeLevelFlow() {
        levelSettings = library->LoadSettings<LevelSettings>();
        levelSettings->Construct(&progress);
        levels.Construct(*levelSettings, scenes, *library, nullptr, &progress, nullptr);
        return levels;
    }

    // The folder and the registry are declared before the library that uses them, so both are
    // still there when it is destroyed.
    testing_support::TempDir dir;
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> library;
    std::unique_ptr<LevelSettings> levelSettings;
    Progress progress;
    LevelFlowController levels;
};

} // namespace

TEST_F(SupportContent, StartUpWarmsTheFruitAndClientPoolsFromTheSettings) {
    // Assigns into the fixture's own settings object, the one already bound to the container,
    // instead of making a second one. This has to come before MakeManager, because the pools are
    // filled from it as the manager starts.
    settings = *library->LoadSettings<PoolSettings>();
    PoolManager& pools = MakeManager();
    const PoolTemplate fruit(library->Template("Fruit"));
    const PoolTemplate client(library->Template("Client"));
    EXPECT_EQ(pools.PoolSize(fruit), 50u);
    EXPECT_EQ(pools.FreeCount(fruit), 50u);
    EXPECT_EQ(pools.PoolSize(client), 5u);
    // Warmed instances are children of the manager's object: 50 fruits and 5 clients. No voice for
    // PooledAudio is among them; those are made on demand.
    EXPECT_EQ(pools.Object().ChildCount(), 55u);
    for (size_t i = 0; i < pools.Object().ChildCount(); ++i) {
        const SceneObject& instance = pools.Object().Child(i);
        EXPECT_FALSE(instance.ActiveSelf());
        EXPECT_EQ(instance.GetComponent<Pooled>()->service, &service) << "injected through the container";
    }
    // Child index ClientWarmUp is the first fruit only while the clients are created before the
    // fruits and the pool hands out its first free instance first. A change to either order breaks
    // this check, not just a wrong reference.
    EXPECT_EQ(&pools.Get<Pooled>(settings.FruitItem, Vec3(0), kIdentityRotation),
              pools.Object().Child(PoolManager::ClientWarmUp).GetComponent<Pooled>())
        << "the settings' reference names the same pool";
}

TEST_F(SupportContent, ALoadedLevelReturnsEveryPooledObject) {
    settings = *library->LoadSettings<PoolSettings>();
    // The manager is given the level flow, which is how a load comes to return its objects.
    PoolManager& pools = MakeManager(&MakeLevelFlow());
    std::vector<Pooled*> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(&pools.Get<Pooled>(settings.FruitItem, Vec3(0), kIdentityRotation));
    taken.push_back(&pools.Get<Pooled>(settings.Client, Vec3(0), kIdentityRotation));
    // One rides on an object of the old level, which the load destroys.
    SceneObject& cart = scene.CreateObject("Cart");
    // Parented to the cart, this fruit leaves the manager's object and shares the fate of the
    // level.
    pools.Get<Pooled>(settings.FruitItem, Vec3(0), kIdentityRotation, &cart);

    Task<> load = levels.Load();
    // The load advances with the frames. The limit of 20 turns a load that never ends into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 20 && !load.IsCompleted(); ++i)
        Frames();
    ASSERT_TRUE(load.IsCompleted());
    load.Result();
    // The pointers are still good after the load because objects taken without a parent stay under
    // the manager, in the persistent scene.
    for (Pooled* p : taken) {
        EXPECT_TRUE(p->IsFree());
        EXPECT_FALSE(p->Object().ActiveSelf());
    }
    const PoolTemplate fruit(settings.FruitItem);
    // 50 warmed fruits less the one on the cart. The three taken without a parent are back, so all
    // 49 are free.
    EXPECT_EQ(pools.PoolSize(fruit), 49u) << "the one destroyed with its level left the pool";
    EXPECT_EQ(pools.FreeCount(fruit), 49u);
    EXPECT_NE(&pools.Get<Pooled>(fruit, Vec3(0), kIdentityRotation), nullptr);
}

TEST_F(SupportContent, ParticlePresetsMakeOneEmitterPerKindAndTheFirstOfAKindWins) {
    // Two presets share CropSowDirt and name different templates, so the emitter's name tells
    // which one was used.
    Write("settings/ParticleSettings.json", R"({"ParticlePresets": [
        {"Particle": "Effects/DirtA", "Type": "CropSowDirt"},
        {"Particle": "Effects/DirtB", "Type": "CropSowDirt"},
        {"Particle": "Effects/DirtB", "Type": "FruitCutter"}]})");
    std::unique_ptr<ParticleSettings> particles = library->LoadSettings<ParticleSettings>();
    container.BindInstance(*particles);
    SceneObject& o = scenes.PersistentScene().CreateObject("ParticlesManager");
    // Inactive until Construct has supplied the settings, so nothing that runs on activation can
    // come before them.
    o.SetActive(false);
    auto& manager = o.AddComponent<ParticlesManager>();
    manager.Construct(*particles);
    o.SetActive(true);

    ASSERT_NE(manager.Emitter(ParticleType::CropSowDirt), nullptr);
    EXPECT_EQ(manager.Emitter(ParticleType::CropSowDirt)->Name(), "DirtA");
    EXPECT_EQ(manager.Emitter(ParticleType::FruitCutter)->Name(), "DirtB");
    EXPECT_EQ(manager.Emitter(ParticleType::FruitGreenCutter), nullptr);
    // Three presets but two kinds: the second CropSowDirt preset must not leave an unused object
    // behind.
    EXPECT_EQ(o.ChildCount(), 2u);
    manager.Emit(ParticleType::FruitGreenCutter, Vec3(1)); // no emitter: nothing, no error
}

TEST_F(SupportContent, AParticleKindMustBeNamedByItsValueName) {
    Write("settings/ParticleSettings.json",
          R"({"ParticlePresets": [{"Particle": "Effects/DirtA", "Type": "Dirt"}]})");
    try {
        library->LoadSettings<ParticleSettings>();
        FAIL() << "an unknown kind was accepted";
    } catch (const ContentError& e) {
        // The message has to lead to the bad entry by list, index and field, so that it can be
        // found in a long file.
        EXPECT_NE(std::string(e.what()).find("ParticlePresets[0].Type"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------- sounds

class Sounds : public SupportContent {
protected:
    // The driver must be chosen before the device opens; the last argument, 0, keeps a value
    // already set. Settings are loaded before the manager is made, and the manager is bound once
    // it exists.
    Sounds() {
        setenv("SDL_AUDIODRIVER", "dummy", 0); // ctest sets it; a bare run of the binary gets it here
        // Kept in a flag because a fatal gtest assertion can't be used in a constructor. The tests
        // that count sounds on the device assert it first.
        opened = device.Open();
        settings = *library->LoadSettings<PoolSettings>();
        pools = &MakeManager();
        container.BindInstance(*pools);
    }

    // Makes a manager that gets its services and setups before it is activated. A second call adds
    // another manager beside the first, on the same pools and device.
    AudioManager& MakeAudio(std::vector<SoundSetup> setups) {
        SceneObject& o = scenes.PersistentScene().CreateObject("AudioManager");
        o.SetActive(false);
        auto& audio = o.AddComponent<AudioManager>();
        audio.Construct(*pools, &random, &device, &events);
        audio.SetSetups(std::move(setups));
        o.SetActive(true);
        return audio;
    }

    // Silence at 8000 samples a second, so 0.5 s is 4000 zeros. Only the length and the name
    // matter to the tests.
    static ClipPtr Clip(const char* name, float seconds) {
        return std::make_shared<AudioClip>(
            name, std::vector<float>(static_cast<size_t>(8000 * seconds), 0.0f), 8000);
    }

    // Lists both free and playing voices, so its size shows how many were ever made and kept.
    // Fruits and clients under the same object have no PooledAudio and are skipped.
    std::vector<PooledAudio*> Voices() const {
        std::vector<PooledAudio*> voices;
        for (size_t i = 0; i < pools->Object().ChildCount(); ++i)
            if (auto* v = pools->Object().Child(i).GetComponent<PooledAudio>())
                voices.push_back(v);
        return voices;
    }

    bool opened = false;
    RandomValueGenerator random{3};
    PoolManager* pools = nullptr;
    EventSystem events{scenes};
};

TEST_F(Sounds, PositionedSoundsComeFromThePoolAndReturnWhenTheirClipHasPlayed) {
    ClipPtr click = Clip("click", 0.5f);
    AudioManager& audio = MakeAudio({SoundSetup(SoundType::Click, {click})});
    audio.Play3DSound(SoundType::Click, Vec3(4, 0, 2));
    std::vector<PooledAudio*> voices = Voices();
    ASSERT_EQ(voices.size(), 1u);
    PooledAudio& voice = *voices[0];
    EXPECT_FALSE(voice.IsFree());
    EXPECT_LT(glm::distance(voice.GetTransform().Position(), Vec3(4, 0, 2)), 1e-5f);
    ASSERT_NE(voice.Source(), nullptr);
    EXPECT_EQ(voice.Source()->Clip(), click);
    EXPECT_FLOAT_EQ(voice.Source()->Pitch(), 1.0f);
    // 0.5 s at 0.125 s a frame is 4 frames, exactly the length of the clip.
    Run(0.5f);
    EXPECT_TRUE(voice.IsFree());

    audio.Play3DSound(SoundType::Click, Vec3(0));
    EXPECT_EQ(Voices().size(), 1u) << "the free voice is reused";
}

TEST_F(Sounds, TheFirstSetupOfAKindChoosesAndEachRequestDrawsAnew) {
    ClipPtr a = Clip("a", 0.25f), b = Clip("b", 0.25f), c = Clip("c", 0.25f), late = Clip("late", 0.25f);
    AudioManager& silent =
        MakeAudio({SoundSetup(SoundType::Click, {}), SoundSetup(SoundType::Click, {late})});
    silent.Play3DSound(SoundType::Click, Vec3(0));
    silent.Play2DSound(SoundType::Click);
    EXPECT_TRUE(Voices().empty()) << "an empty first setup means no clip, whatever follows";

    AudioManager& audio =
        MakeAudio({SoundSetup(SoundType::Click, {a, b, c}), SoundSetup(SoundType::Click, {late})});
    std::set<std::string> drawn;
    // With even draws, 30 requests would miss one of three clips less than once in 50,000 seeds,
    // and the seed here is fixed.
    for (int i = 0; i < 30; ++i) {
        audio.Play3DSound(SoundType::Click, Vec3(0));
        // A clip of 0.25 s spans two frames, so voices from the previous round may still be
        // playing. The set absorbs the repeats.
        for (PooledAudio* voice : Voices())
            if (!voice->IsFree())
                drawn.insert(voice->Source()->Clip()->Name());
        Frames(1); // a kind is not repeated within the same moment
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(Sounds, FlatSoundsPlayOnTheManagersOwnSource) {
    ASSERT_TRUE(opened) << "SDL_AUDIODRIVER=dummy should open";
    AudioManager& audio = MakeAudio({SoundSetup(SoundType::Click, {Clip("click", 0.5f)})});
    ASSERT_NE(audio.GetComponent<AudioSource>(), nullptr) << "added when the template has none";
    audio.Play2DSound(SoundType::Click);
    // Without a frame between them the second request would be dropped as a repeat. The 0.5 s clip
    // is still playing after it.
    Frames(1);
    audio.Play2DSound(SoundType::Click);
    EXPECT_EQ(device.PlayingCount(), 2) << "one-shots overlap";
    EXPECT_TRUE(Voices().empty());
}

TEST_F(Sounds, AKindAskedForAgainAtOnceIsHeardOnceOtherKindsStillSound) {
    ASSERT_TRUE(opened) << "SDL_AUDIODRIVER=dummy should open";
    AudioManager& audio = MakeAudio({SoundSetup(SoundType::Planting, {Clip("pop", 0.5f)}),
                                     SoundSetup(SoundType::Coin, {Clip("coin", 0.5f)})});
    audio.Play2DSound(SoundType::Planting);
    audio.Play2DSound(SoundType::Planting); // a row of tiles sown in one frame
    audio.Play3DSound(SoundType::Planting, Vec3(1, 0, 0));
    audio.Play2DSound(SoundType::Coin);
    // One planting sound and one coin. The positioned request counts as the same kind as the flat
    // ones, so it is dropped as well and takes no voice from the pool.
    EXPECT_EQ(device.PlayingCount(), 2);
    EXPECT_TRUE(Voices().empty());
    Frames(1);
    audio.Play2DSound(SoundType::Planting);
    // The next frame lets the kind sound again, on top of the two still playing.
    EXPECT_EQ(device.PlayingCount(), 3);
}

TEST_F(Sounds, ThePreferencesSilenceSoundAndMusicAndHoldForTheNextRun) {
    ASSERT_TRUE(opened) << "SDL_AUDIODRIVER=dummy should open";
    // LocalConfig is shared by the whole process. The destructor detaches it however the test
    // ends, a failed assertion included, so later tests don't find this test's store.
    struct Detach {
        ~Detach() { LocalConfig::Attach(nullptr); }
    } detach;
    testing_support::TempDir data;
    const std::filesystem::path file = data.Path() / KeyValueStore::FileName;
    auto store = std::make_unique<KeyValueStore>(file);
    LocalConfig::Attach(store.get());
    const ClipPtr tune = Clip("tune", 2.0f);
    const std::vector<SoundSetup> setups = {SoundSetup(SoundType::Click, {Clip("click", 0.5f)})};

    AudioManager& audio = MakeAudio(setups);
    audio.SetMusic(tune, 0.5f);
    Frames(1); // the music starts with the game
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.SetSoundEnabled(false);
    audio.Play2DSound(SoundType::Click);
    audio.Play3DSound(SoundType::Click, Vec3(0));
    EXPECT_EQ(device.PlayingCount(), 1) << "only the music";
    EXPECT_TRUE(Voices().empty());
    audio.SetMusicEnabled(false);
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(device.PlayingCount(), 0);
    // Removes the first manager, as the end of a run would, so that what plays from here on
    // belongs to the next one.
    scenes.Destroy(audio.Object());
    Frames(1);

    // The next run reads both back from the file.
    LocalConfig::Attach(nullptr);
    // The new store is built on the file before the assignment destroys the old one. Detaching
    // beforehand keeps LocalConfig from pointing at a destroyed store.
    store = std::make_unique<KeyValueStore>(file);
    LocalConfig::Attach(store.get());
    AudioManager& next = MakeAudio(setups);
    next.SetMusic(tune, 0.5f);
    Frames(1);
    EXPECT_FALSE(next.IsMusicPlaying());
    next.Play2DSound(SoundType::Click);
    EXPECT_EQ(device.PlayingCount(), 0);
    next.SetSoundEnabled(true);
    next.SetMusicEnabled(true);
    // Switching music back on starts the tune at once, with no frame in between.
    EXPECT_TRUE(next.IsMusicPlaying());
    next.SetMusicEnabled(true); // already on: still one tune
    // No frame has passed since the silenced click above, yet this one must sound: a request
    // refused by the preference doesn't count as the kind's sound for that moment. The music and
    // this click make two.
    next.Play2DSound(SoundType::Click);
    EXPECT_EQ(device.PlayingCount(), 2);
}

TEST_F(Sounds, AButtonThatTakesAClickSounds) {
    ASSERT_TRUE(opened) << "SDL_AUDIODRIVER=dummy should open";
    // Nothing below asks the manager for a sound. It was given the event system in Construct, and
    // the click reaches it from there.
    AudioManager& audio = MakeAudio({SoundSetup(SoundType::Click, {Clip("click", 0.5f)})});
    (void)audio;
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().SetScreenSize(Vec2(540, 960));
    canvas.AddComponent<GraphicRaycaster>();
    SceneObject& object = canvas.CreateChild("Button");
    // Anchors from 0 to 1 with no extra size stretch the button over the whole 540 by 960 canvas,
    // so a tap at its centre, (270, 480), hits it.
    RectLayout whole;
    whole.anchorMin = Vec2(0);
    whole.anchorMax = Vec2(1);
    whole.sizeDelta = Vec2(0);
    object.AddComponent<RectTransform>().SetLayout(whole);
    object.AddComponent<UiImage>();
    Button& button = object.AddComponent<Button>();
    events.SetScreenSize(Vec2(540, 960));
    // Press and release use the same pointer id and position, so they form one click. The frame
    // afterwards puts the next tap in another moment; otherwise its silence could come from the
    // rule against repeats and not from the disabled button.
    const auto tap = [&] {
        events.Process(PointerEvent{PointerEvent::Type::Down, 1, PointerKind::Touch, Vec2(270, 480)});
        events.Process(PointerEvent{PointerEvent::Type::Up, 1, PointerKind::Touch, Vec2(270, 480)});
        Frames(1);
    };
    tap();
    EXPECT_EQ(device.PlayingCount(), 1);
    button.SetInteractable(false);
    tap();
    // The first click lasts 4 frames and only 2 have passed, so it is the one still counted.
    EXPECT_EQ(device.PlayingCount(), 1) << "a disabled button is silent";
}

// ---------------------------------------------------------------- the game's own templates

namespace {} // namespace

// Runs on the content shipped with the game instead of files written here, so an authored template
// that lacks a component or names an unregistered one shows up.
TEST_F(PoolFixture, TheAuthoredManagersAndPooledSoundInstantiate) {
    ComponentRegistry registry;
    RegisterSupportContent(registry);
    ContentLibrary game(testing_support::ShippedContentDir(), registry);
    ParticleSettings particles = *game.LoadSettings<ParticleSettings>();
    container.BindInstance(particles);

    SceneObject& poolObject = PoolManager::GetManager(game).Instantiate(scenes, nullptr, &container);
    PoolManager* pools = poolObject.GetComponent<PoolManager>();
    ASSERT_NE(pools, nullptr);
    // Bound before the audio manager is instantiated, because that one needs a PoolManager and
    // gets it from the container. The particle settings are bound ahead of their manager for the
    // same reason.
    container.BindInstance(*pools);
    SceneObject& audioObject = AudioManager::GetManager(game).Instantiate(scenes, nullptr, &container);
    ASSERT_NE(audioObject.GetComponent<AudioManager>(), nullptr);
    EXPECT_NE(audioObject.GetComponent<AudioSource>(), nullptr);
    SceneObject& particleObject = ParticlesManager::GetManager(game).Instantiate(scenes, nullptr, &container);
    ASSERT_NE(particleObject.GetComponent<ParticlesManager>(), nullptr);

    auto& voice = pools->Get<PooledAudio>(game.Template("PooledAudio"), Vec3(1, 0, 0), kIdentityRotation);
    EXPECT_NE(voice.Source(), nullptr);
    EXPECT_FALSE(voice.IsFree());
}
