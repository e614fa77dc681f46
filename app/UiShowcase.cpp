/*
 * Builds a small interface in code and plays it by itself: Build makes one canvas for the windows
 * and one for the loading cover, then a Timeline component that opens, presses and covers them at
 * set times. The lasting state sits in Parts, whose container holds the tween manager, the wallet
 * and the window system while the objects are made. The constructor attaches the tweens and makes
 * the font metrics first, because Build hands both on. After that each frame goes through Feed,
 * which sends real pointers to the same event system that Press uses, and AppendLayers, which
 * turns the canvases into overlays.
 */
#include "app/UiShowcase.h"

#include "engine/di/Container.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/render/Batch2D.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"
#include "game/profile/IUser.h"
#include "game/ui/BounceButton.h"
#include "game/ui/SelfTweenController.h"
#include "game/ui/UIFader.h"
#include "game/ui/UISystem.h"
#include "game/ui/Window.h"

#include <functional>
#include <optional>
#include <string>

namespace furrow::app {

using namespace engine;

namespace {

// The showcase's wallet: windows listen to a wallet, nothing here spends.
class ShowcaseWallet final : public IUser {
public:
    const EventStream<CurrencyType, int>& CurrencyChanged() const override { return _changed; }
    const ReadOnlyReactiveProperty<int>& Money() const override { return _money; }
    const ReadOnlyReactiveDictionary<MachineType, int>& MachineUpgrades() const override { return _machines; }
    const ReadOnlyReactiveDictionary<AttachmentUpgradeType, int>& AttachmentUpgrades() const override {
        return _attachments;
    }
    ReactiveProperty<int>& GetCurrencyProperty(CurrencyType) override { return _money; }
    // Each currency is checked against the one balance: at 250, a count of 250 passes and 251 does
    // not. SpendCurrency is empty, so a purchase leaves the balance as it was.
    bool CanPurchase(CurrencyType, int count) const override { return _money.Value() >= count; }
    void SpendCurrency(CurrencyType, int) override {}
    void ClaimReward(const std::vector<RewardItem>&) override {}
    void ClaimReward(const RewardItem&) override {}
    void Upgrade(AttachmentUpgradeType) override {}
    int GetUpgradeLevel(AttachmentUpgradeType) const override { return 0; }
    void Upgrade(MachineType) override {}
    int GetUpgradeLevel(MachineType) const override { return 0; }

private:
    // Listeners can subscribe to it, but nothing in this class raises it.
    Event<CurrencyType, int> _changed;
    ReactiveProperty<int> _money{250};
    ReactiveDictionary<MachineType, int> _machines;
    ReactiveDictionary<AttachmentUpgradeType, int> _attachments;
};

// It adds nothing but IsPopup, yet needs a type of its own because the timeline asks the window
// system for a window by type.
class FarmWindow final : public Window {
public:
    bool IsPopup() const override { return false; }
};

class SettingsPopup final : public Window {
public:
    bool IsPopup() const override { return true; }
};

// Runs each step of the timeline once, when the scaled time reaches it.
class Timeline final : public Component {
public:
    // Steps that fall due in the same frame run in the order they were added, not by time: a jump
    // from 1.70 to 1.95 runs a step for 1.92 before one for 1.75 if it was added first. A step
    // must not call At itself, since growing the vector would invalidate the loop in Update.
    void At(double time, std::function<void()> step) { _steps.push_back({time, std::move(step), false}); }

protected:
    void Update() override {
        for (auto& s : _steps)
            if (!s.done && GetTime().time >= s.time) {
                // Marked before the call, so a step that throws or leads back into Update is not
                // run a second time.
                s.done = true;
                s.step();
            }
    }

private:
    struct Step {
        double time;
        std::function<void()> step;
        bool done;
    };
    std::vector<Step> _steps;
};

// Fills the parent whatever its size: the anchors sit on opposite corners of the parent, and the
// zero sizeDelta adds nothing to the span between them.
RectLayout Stretch() {
    RectLayout l;
    l.anchorMin = Vec2(0);
    l.anchorMax = Vec2(1);
    l.sizeDelta = Vec2(0);
    return l;
}

// Placed by its centre relative to the parent's centre (canvas units, y down).
RectLayout Centered(Vec2 offset, Vec2 size) {
    // The anchors keep RectLayout's defaults. On a 1080 by 1920 canvas an offset of (0, 560) with
    // size (560, 180) puts the centre at (540, 1520), so the box covers x 260 to 820 and y 1430 to
    // 1610.
    RectLayout l;
    l.anchoredPosition = offset;
    l.sizeDelta = size;
    return l;
}

// Without a colour the object gets no UiImage and serves only to place what is put on it or under
// it.
SceneObject& Box(SceneObject& parent, const char* name, const RectLayout& layout, std::optional<Rgba> color) {
    SceneObject& o = parent.CreateChild(name);
    o.AddComponent<RectTransform>().SetLayout(layout);
    if (color)
        o.AddComponent<UiImage>().SetColor(*color);
    return o;
}

// The text doubles as the object's name. The box is 1.6 times the font size high, so size 110 gets
// 176 units. It is no raycast target, so a label lying on a button does not take the press meant
// for the button.
Text& Label(SceneObject& parent, const char* text, float size, Vec2 offset, Rgba color = {1, 1, 1, 1}) {
    SceneObject& o = Box(parent, text, Centered(offset, Vec2(900, size * 1.6f)), std::nullopt);
    Text& label = o.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    label.SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
    label.SetRaycastTarget(false);
    return label;
}

// The component lives on `on` but changes `target`, which it is given as a weak handle. `value` is
// where the tween ends: a scale passes it in x, y and z, a fade passes its alpha in x.
TweenAnimation& Animate(SceneObject& on, SceneObject& target, TweenAnimationKind kind, Vec4 value,
                        float duration, Ease ease) {
    TweenAnimationSettings s;
    s.kind = kind;
    s.target = target.Weak();
    s.value = value;
    s.duration = duration;
    s.ease = ease;
    return on.AddComponent<TweenAnimation>(s);
}

// Plays the part of the load behind the cover: the task just finishes after the given time.
Task<> Loading(float seconds) {
    co_await Delay(seconds);
}

} // namespace

struct UiShowcase::Parts {
    explicit Parts(SceneManager& s) : scenes(s), scheduler(s.Loop()), events(s) {}
    SceneManager& scenes;
    TaskScheduler scheduler;
    TweenManager tweens;
    ShowcaseWallet wallet;
    // Declared after the tween manager and the wallet that are bound into it, so it is destroyed
    // before them.
    Container container;
    EventSystem events;
    // Null without a font, and the canvases are then given null metrics.
    std::unique_ptr<RenderFontMetrics> metrics;
    // Borrowed from the caller and read on each AppendLayers, so the font must outlive the
    // showcase.
    const Font* font = nullptr;
    // Plain pointers into the scene, used on each AppendLayers: the canvases must still exist
    // whenever the interface is drawn.
    std::vector<Canvas*> canvases;
    UiDrawPass pass;
    BounceButton* play = nullptr;
    BounceButton* ok = nullptr;
    // Weak, because the scene owns these objects: the destructor skips a root that is already
    // gone.
    std::vector<Handle<SceneObject>> roots;
};

UiShowcase::UiShowcase(SceneManager& scenes, const Font* font) : _parts(std::make_unique<Parts>(scenes)) {
    _parts->font = font;
    if (font)
        _parts->metrics = std::make_unique<RenderFontMetrics>(*font);
    _parts->tweens.Attach(scenes.Loop());
}

UiShowcase::~UiShowcase() {
    // Its objects stop first: a button released on the way out still tweens with this manager.
    for (const auto& root : _parts->roots)
        if (SceneObject* o = root.Get())
            o->SetActive(false);
    _parts->tweens.Detach();
}

void UiShowcase::Build() {
    Parts& p = *_parts;
    // The showcase's own container is the resolver only while Build creates objects; the last line
    // puts the previous one back, so objects made elsewhere afterwards do not see the wallet or
    // the tween manager bound here.
    IResolver* previous = p.scenes.Resolver();
    p.scenes.SetResolver(&p.container);
    p.container.BindInstance(p.tweens);
    p.container.BindInstance<IUser>(p.wallet);
    Scene& scene = p.scenes.CreateScene("UICommon");

    auto makeCanvas = [&](const char* name, int order) -> SceneObject& {
        SceneObject& root = scene.CreateObject(name);
        p.roots.push_back(root.Weak());
        root.AddComponent<RectTransform>();
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.SetReferenceResolution(Vec2(1080, 1920));
        canvas.SetSortingOrder(order);
        canvas.SetFontMetrics(p.metrics.get());
        root.AddComponent<GraphicRaycaster>();
        p.canvases.push_back(&canvas);
        return root;
    };

    // ---- the window system with one full window and one popup
    SceneObject& ui = makeCanvas("UI", 0);
    // Kept inactive while it is filled, so that the window system and its windows go live only
    // once the container, the buttons and the animations are set.
    ui.SetActive(false);
    UISystem& system = ui.AddComponent<UISystem>();
    p.container.BindInstance(system);
    SceneObject& windows = Box(ui, "Windows", Stretch(), std::nullopt);
    system.SetWindowsContainer(&windows);

    SceneObject& farm = Box(windows, "FarmWindow", Stretch(), std::nullopt);
    // These are the start values of the show animation below, which takes alpha from 0 to 1 in 0.3
    // s and scale from 0.8 to 1 in 0.45 s. OutBack overshoots the final scale a little before
    // settling.
    farm.AddComponent<CanvasGroup>().SetAlpha(0);
    farm.GetTransform().SetLocalScale(Vec3(0.8f, 0.8f, 1));
    FarmWindow& farmWindow = farm.AddComponent<FarmWindow>();
    Box(farm, "Sky", Centered(Vec2(0, -600), Vec2(940, 420)), Rgba{0.16f, 0.52f, 0.30f, 0.92f});
    Label(farm, "FURROW", 110, Vec2(0, -660));
    Label(farm, "DAY 1", 56, Vec2(0, -540), Rgba{1, 0.93f, 0.55f, 1});
    SceneObject& playButton =
        Box(farm, "Play", Centered(Vec2(0, 560), Vec2(560, 180)), Rgba{0.98f, 0.70f, 0.16f, 1});
    Label(playButton, "PLAY", 80, Vec2(0));
    p.play = &playButton.AddComponent<BounceButton>();
    p.play->SetScaleReference(0.8f);
    p.play->SetScaleObjects({WeakRef(playButton.GetComponent<RectTransform>())});
    SceneObject& farmShow = farm.CreateChild("Show");
    Animate(farmShow, farm, TweenAnimationKind::Scale, Vec4(1, 1, 1, 0), 0.45f, Ease::OutBack);
    Animate(farmShow, farm, TweenAnimationKind::Fade, Vec4(1, 0, 0, 0), 0.3f, Ease::Linear);
    farmWindow.SetAnimations(&farmShow.AddComponent<SelfTweenController>(), nullptr);

    SceneObject& settings = Box(windows, "SettingsPopup", Stretch(), std::nullopt);
    SettingsPopup& popup = settings.AddComponent<SettingsPopup>();
    // The dimming and the card are siblings so they can animate apart: the dimming fades from 0 to
    // 0.45 over the full area while only the card grows from 0.4 to 1.
    SceneObject& dim = Box(settings, "Dim", Stretch(), Rgba{0, 0, 0, 0});
    SceneObject& card =
        Box(settings, "Card", Centered(Vec2(0, -40), Vec2(780, 560)), Rgba{0.99f, 0.96f, 0.86f, 1});
    card.GetTransform().SetLocalScale(Vec3(0.4f, 0.4f, 1));
    Box(card, "Header", Centered(Vec2(0, -220), Vec2(780, 120)), Rgba{0.28f, 0.62f, 0.86f, 1});
    Label(card, "SETTINGS", 64, Vec2(0, -220));
    Label(card, "Sound  ON", 52, Vec2(0, -40), Rgba{0.25f, 0.2f, 0.15f, 1});
    Label(card, "Vibration  ON", 52, Vec2(0, 60), Rgba{0.25f, 0.2f, 0.15f, 1});
    SceneObject& ok = Box(card, "Ok", Centered(Vec2(0, 190), Vec2(320, 120)), Rgba{0.36f, 0.72f, 0.30f, 1});
    Label(ok, "OK", 64, Vec2(0));
    p.ok = &ok.AddComponent<BounceButton>();
    p.ok->SetScaleReference(0.75f);
    p.ok->SetScaleObjects({WeakRef(ok.GetComponent<RectTransform>())});
    SceneObject& popupShow = settings.CreateChild("Show");
    Animate(popupShow, card, TweenAnimationKind::Scale, Vec4(1, 1, 1, 0), 0.35f, Ease::OutBack);
    Animate(popupShow, dim, TweenAnimationKind::Fade, Vec4(0.45f, 0, 0, 0), 0.25f, Ease::Linear);
    popup.SetAnimations(&popupShow.AddComponent<SelfTweenController>(), nullptr);
    ui.SetActive(true);

    // ---- the loading cover, over everything
    SceneObject& cover = makeCanvas("Fader", 10);
    cover.SetActive(false);
    CanvasGroup& group = cover.AddComponent<CanvasGroup>();
    Box(cover, "Shade", Stretch(), Rgba{0.10f, 0.18f, 0.12f, 1});
    Label(cover, "LOADING", 72, Vec2(0, -120));
    Box(cover, "BarBack", Centered(Vec2(0, 40), Vec2(720, 56)), Rgba{0.2f, 0.3f, 0.22f, 1});
    // Shares its centre with the back plate and is smaller, which leaves a rim of 10 units at the
    // sides and 8 above and below.
    SceneObject& bar = Box(cover, "Bar", Centered(Vec2(0, 40), Vec2(700, 40)), Rgba{0.55f, 0.86f, 0.35f, 1});
    // The dereference relies on Box having been given a colour, as that is what adds the image.
    UiImage& fill = *bar.GetComponent<UiImage>();
    fill.SetType(ImageType::Filled);
    fill.SetFillMethod(FillMethod::Horizontal);
    fill.SetFillOrigin(FillOrigin::Left);
    UIFader& fader = cover.AddComponent<UIFader>();
    fader.SetParts(&group, &fill);
    fader.SetTiming(0.8f, Ease::Linear, 1.5f);
    cover.SetActive(true);

    // ---- the timeline: window, popup, a press and release of the popup's button, the cover
    SceneObject& director = scene.CreateObject("Timeline");
    // The steps capture plain references and `this`, so the window system, the fader and the
    // showcase must all outlive the last step that runs.
    Timeline& timeline = director.AddComponent<Timeline>();
    timeline.At(0.2, [&system] { system.ShowWindow<FarmWindow>(); });
    timeline.At(0.7, [&system] { system.ShowWindow<SettingsPopup>(); });
    // The popup is asked for 0.8 s earlier and its animation takes 0.35 s, so the card has time to
    // reach full size. The press is held for 0.42 s, and the cover is called up in the middle of
    // it.
    timeline.At(1.5, [this] { Press(true); });
    timeline.At(1.92, [this] { Press(false); });
    timeline.At(1.75, [&fader] { fader.Show([] { return Loading(1.0f); }); });
    timeline.At(3.4, [&fader] { fader.Hide(); });
    p.scenes.SetResolver(previous);
}

void UiShowcase::Press(bool down) {
    Parts& p = *_parts;
    RectTransform* rect = p.ok ? p.ok->GetComponent<RectTransform>() : nullptr;
    if (!rect)
        return;
    // Read anew for the press and for the release, so each lands on the button's position at that
    // moment. Before Build there is no button and the call does nothing.
    const Vec2 at = rect->ScreenPosition();
    p.events.Process(
        PointerEvent{down ? PointerEvent::Type::Down : PointerEvent::Type::Up, 90, PointerKind::Touch, at});
}

void UiShowcase::Feed(const Input& input, Vec2 drawableSize) {
    // The size goes in first, so this frame's pointers are matched against the drawable they were
    // made on.
    _parts->events.SetScreenSize(drawableSize);
    _parts->events.Process(input);
}

void UiShowcase::AppendLayers(std::vector<Overlay2D>& screen, Vec2 drawableSize) {
    Parts& p = *_parts;
    // Each canvas must know the current size before the pass is built from the scenes. The layers
    // are added behind what `screen` already holds, and those not in screen space are left out.
    for (Canvas* canvas : p.canvases)
        canvas->SetScreenSize(drawableSize);
    p.pass.Build(p.scenes, drawableSize, p.font);
    for (const UiDrawPass::Layer& layer : p.pass.Layers())
        if (layer.screenSpace)
            screen.push_back({layer.batch, ScreenTransform(drawableSize.x, drawableSize.y)});
}

} // namespace furrow::app
