/*
 * Fills a fixed set of crop counters from the player's backpack and flies icons into them with
 * tweens that are replayed. Construct, and SetParts where the parts are built in code, come before
 * Preload, whose counters Refresh fills and Visualise aims at. Visualise pairs an inactive icon
 * with a counter in a flight record, and that record's tween moves the icon, then runs the
 * callback and deactivates it. The active flag is what marks an icon as taken, so nothing else
 * should switch icons on or off.
 */
#include "game/ui/hud/UIHarvestContainer.h"

#include "engine/core/SceneObject.h"
#include "engine/di/Container.h"
#include "engine/tween/SceneTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/GlobalData.h"
#include "game/machines/PlayerController.h"
#include "game/support/AudioManager.h"
#include "game/support/PoolTemplate.h"

#include <optional>

namespace furrow {

using engine::Handle;
using engine::RectTransform;
using engine::Vec2;

namespace {

std::optional<engine::UiCameraView> CameraOf(const RectTransform& rect) {
    const engine::Canvas* canvas = rect.GetCanvas();
    return canvas ? canvas->EventCamera() : std::nullopt;
}

} // namespace

bool PlaceAtScreenPoint(RectTransform& rect, Vec2 screen) {
    RectTransform* parent = rect.ParentRect();
    if (!parent)
        return false;
    // An empty camera is passed on as a null pointer, which is also what a parent without a canvas
    // gives.
    const std::optional<engine::UiCameraView> camera = CameraOf(*parent);
    Vec2 local;
    if (!parent->ScreenPointToLocal(screen, camera ? &*camera : nullptr, local))
        return false;
    // The inverse of the layout's placement: pivot = reference between the anchors + anchored position.
    const engine::UiRect area = parent->Rect();
    const Vec2 low = area.NormalizedToPoint(rect.AnchorMin());
    const Vec2 high = area.NormalizedToPoint(rect.AnchorMax());
    // Solved for the anchored position on each axis. With a parent running from -100 to 100,
    // anchors 0 and 1 and pivot 0.25, the reference is -100 + 200 * 0.25 = -50, so a local point
    // of 30 gives 80.
    rect.SetAnchoredPosition(local - (low + (high - low) * rect.Pivot()));
    return true;
}

void UIHarvestContainer::Construct(engine::Container& diContainer, GlobalData& globalData,
                                   HarvestSettings& harvestSettings, engine::TweenManager& tweens,
                                   AudioManager* audioManager) {
    _audioManager = audioManager;
    _diContainer = &diContainer;
    _globalData = &globalData;
    _harvestSettings = &harvestSettings;
    _tweens = &tweens;
}

// Call before Preload, which copies a living prototype in preference to the content template and
// does nothing once counters exist. The icons given replace the old list.
void UIHarvestContainer::SetParts(engine::SceneObject* prototype, engine::SceneObject* itemsContainer,
                                  std::vector<engine::UiImage*> icons) {
    _harvestItemPrototype = prototype ? prototype->Weak() : nullptr;
    _harvestItemsContainer = itemsContainer ? itemsContainer->Weak() : nullptr;
    _transforms.clear();
    for (engine::UiImage* icon : icons)
        _transforms.push_back(WeakRef(icon));
}

void UIHarvestContainer::Preload() {
    if (!_harvestItems.empty())
        return;
    engine::SceneObject* parent = _harvestItemsContainer ? _harvestItemsContainer.Get() : &Object();
    const PoolTemplate source =
        _harvestItemPrototype ? PoolTemplate(*_harvestItemPrototype) : PoolTemplate(_harvestItemTemplate);
    if (!source.IsValid())
        return;
    for (int i = 0; i < MaxHarvestCount; ++i) {
        engine::SceneObject& made = source.Instantiate(Object().Scenes(), *parent, _diContainer);
        UIHarvestItem* item = made.GetComponent<UIHarvestItem>();
        if (!item)
            throw std::logic_error("UIHarvestContainer: " + source.Name() + " has no UIHarvestItem");
        // Hidden until Refresh gives the counter a crop.
        item->Hide();
        _harvestItems.push_back(WeakRef(item));
    }
}

// Walks the store and the counters side by side: with 3 crops and 10 counters, 0 to 2 are filled
// and 3 to 9 hidden. Crops beyond the last counter are left out, and without a backpack the row
// stays as it was.
void UIHarvestContainer::Refresh() {
    PlayerController* player = _globalData ? _globalData->PlayerController().Value().Get() : nullptr;
    IHarvestBackpack* backpack = player ? player->HarvestBackpack() : nullptr;
    if (!backpack)
        return;
    size_t next = 0;
    for (const auto& [type, count] : backpack->CollectedHarvestsDictionary()) {
        if (next >= _harvestItems.size())
            break;
        if (UIHarvestItem* item = _harvestItems[next++].Get())
            item->Refresh(type, count);
    }
    for (; next < _harvestItems.size(); ++next)
        if (UIHarvestItem* item = _harvestItems[next].Get())
            item->Hide();
}

// Returns the first inactive icon, remembering the first living one as the model for a copy. The
// copy joins the list, so the pool grows to the largest number of flights at once. Null when no
// icon is alive.
engine::UiImage* UIHarvestContainer::FreeIcon() {
    engine::UiImage* first = nullptr;
    for (const auto& icon : _transforms) {
        engine::UiImage* image = icon.Get();
        if (!image)
            continue;
        if (!first)
            first = image;
        if (!image->Object().ActiveSelf())
            return image;
    }
    if (!first)
        return nullptr;
    engine::SceneObject* parent = first->Object().Parent();
    engine::SceneObject& copy = Object().Scenes().Instantiate(first->Object(), parent);
    engine::UiImage* image = copy.GetComponent<engine::UiImage>();
    _transforms.push_back(WeakRef(image));
    return image;
}

// A counter that was never refreshed holds no crop and so matches no type. Null only when there
// are no counters or the first one is gone.
UIHarvestItem* UIHarvestContainer::TargetFor(HarvestType type) const {
    for (const auto& handle : _harvestItems)
        if (UIHarvestItem* item = handle.Get(); item && item->HarvestType() == type)
            return item;
    return _harvestItems.empty() ? nullptr : _harvestItems.front().Get();
}

// What one icon's tween reads while it runs. Visualise rewrites the start, target and callback at
// each take-off, while the icon and tween stay.
struct UIHarvestContainer::IconFlight {
    Handle<engine::UiImage> icon;
    std::shared_ptr<engine::Tween> tween;
    Vec2 from{0.0f};
    Handle<RectTransform> flyPoint;
    std::function<void()> callback;
};

// Defined here, where IconFlight is complete, because destroying the vector of unique_ptr needs
// the full type.
UIHarvestContainer::UIHarvestContainer() = default;
UIHarvestContainer::~UIHarvestContainer() = default;

UIHarvestContainer::IconFlight* UIHarvestContainer::FlightOf(engine::UiImage& icon, RectTransform& iconRect) {
    for (const auto& flight : _flights)
        if (flight->icon.Get() == &icon && flight->tween)
            return flight.get();
    auto made = std::make_unique<IconFlight>();
    // The lambdas keep this raw pointer. It stays valid when _flights grows, since the vector
    // moves the unique_ptr and not the flight.
    IconFlight* flight = made.get();
    flight->icon = WeakRef(&icon);
    // The flight's own fields are read at each replay; `self` keeps a tween that outlives this
    // container (the manager holds it) from reading them.
    Handle<UIHarvestContainer> self = WeakRef(this);
    // The tween runs a plain fraction from 0 to 1, and the setter turns it into a place: from x
    // 100 towards a counter at 500, t = 0.25 gives 200. If the counter has moved to 540 by t =
    // 0.5, the icon is at 320.
    auto tween = engine::ComponentTo<float>(
        *_tweens, iconRect, [](const RectTransform&) { return 0.0f; },
        [self, flight](RectTransform& rect, float t) {
            if (!self || !flight->flyPoint)
                return;
            // The counter is chased, not its place at take-off: the row moves when a new crop's
            // counter shows.
            const std::optional<engine::UiCameraView> camera = CameraOf(*flight->flyPoint);
            PlaceAtScreenPoint(
                rect, flight->from +
                          (flight->flyPoint->ScreenPosition(camera ? &*camera : nullptr) - flight->from) * t);
        },
        1.0f, FlightDuration);
    tween->OnComplete([self, flight, audio = _audioManager] {
        if (!self)
            return;
        // The manager lives for the whole process.
        if (audio)
            audio->Play2DSound(SoundType::HarvestCollected);
        // Taken out before the call, so it runs once per flight and an idle flight holds none of
        // its captures.
        std::function<void()> callback = std::move(flight->callback);
        flight->callback = nullptr;
        if (callback)
            callback();
        // Hidden last: a Visualise called from the callback still sees this icon as taken and
        // picks another, which this line then cannot hide.
        if (engine::UiImage* image = flight->icon.Get())
            image->Object().SetActive(false);
    });
    // Kept after completion for the next replay, and paused until Visualise has filled in the
    // flight.
    tween->SetAutoKill(false);
    tween->Pause();
    flight->tween = tween;
    _flights.push_back(std::move(made));
    return flight;
}

void UIHarvestContainer::Visualise(HarvestType type, engine::Vec3 position, std::function<void()> callback) {
    engine::UiImage* icon = FreeIcon();
    UIHarvestItem* target = TargetFor(type);
    RectTransform* iconRect = icon ? icon->Rect() : nullptr;
    RectTransform* flyPoint = target ? target->FlyPoint() : nullptr;
    // On this path the callback runs before Visualise returns, so callers must not count on a
    // delay.
    if (!iconRect || !flyPoint || !_tweens) {
        // Nothing to fly with: the crop lands at once rather than being lost.
        if (_audioManager)
            _audioManager->Play2DSound(SoundType::HarvestCollected);
        if (callback)
            callback();
        return;
    }
    icon->Object().SetActive(true);
    IconFlight* flight = FlightOf(*icon, *iconRect);
    flight->from = Vec2(position);
    flight->flyPoint = WeakRef(flyPoint);
    flight->callback = std::move(callback);
    // The icon still lies where its last flight ended, so it is moved to the start before the
    // tween's first step.
    PlaceAtScreenPoint(*iconRect, flight->from);
    flight->tween->Rewind(true);
    flight->tween->Play();
}

} // namespace furrow
