// The purchase area of a land plot: it shows what is left to pay and, once the player has stood in it
// with the stick released, pours money from the wallet into the plot over PurchaseTime in portions that
// follow PurchaseCurve. Every portion is taken from the wallet and written to the level data at once,
// both saved in one write, so leaving, or the game stopping (even killed), keeps what was paid and
// never loses a portion between the wallet and the plot. The plot is bought at the
// portion that completes its price.
// Lives in the level scene, inside its plot. Main thread; portions on the physics step.
#pragma once

#include "engine/base/Cancellation.h"
#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/task/Task.h"
#include "engine/ui/Graphic.h"
#include "game/fields/plots/InteractableLandPlotArea.h"

#include <memory>

namespace furrow {

class AudioManager;
class IUser;
class LandPlotSettings;
class Storage;

class PurchaseLandPlotArea final : public PurchaseArea {
public:
    PurchaseLandPlotArea() = default;

    void Construct(UIWorldProgressBar& worldProgressBar, GlobalData& globalData,
                   JoystickController& joystickController, IHapticService& hapticService,
                   ILevelData& levelData, LevelFlowController& levelFlowController, IUser& user,
                   LandPlotSettings& landPlotSettings, AudioManager* audioManager, Storage* storage) {
        InteractableLandPlotArea::Construct(worldProgressBar, globalData, joystickController, hapticService,
                                            levelData, levelFlowController);
        _user = &user;
        _landPlotSettings = &landPlotSettings;
        _audioManager = audioManager;
        _storage = storage;
    }

    // What is left to pay, as the label shows it.
    int Remaining() const;
    engine::Text* PriceLabel() const { return _priceLabel.Get(); }
    void SetPriceLabel(engine::Text* label) { _priceLabel = WeakRef(label); }
    bool IsPaying() const { return _purchaseToken != nullptr; }

    static void Describe(engine::ContentFields<PurchaseLandPlotArea>& fields) {
        DescribeArea(fields);
        fields.Field("_priceLabel", &PurchaseLandPlotArea::_priceLabel).Required();
    }

protected:
    void Start() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override {
        PurchaseArea::OnCloned(map);
        _priceLabel = map.Remap(_priceLabel);
    }
    void OnInteracted(PlayerController& player) override;
    void OnInteractionExit(PlayerController& player) override;

private:
    engine::Task<> PayAsync(engine::CancellationToken token);
    void RefreshPrice();

    engine::Handle<engine::Text> _priceLabel;
    LandPlotSettings* _landPlotSettings = nullptr;
    std::unique_ptr<engine::CancellationSource> _purchaseToken;
    IUser* _user = nullptr;
    AudioManager* _audioManager = nullptr;
    Storage* _storage = nullptr; // a portion leaves the wallet and reaches the plot in one write
};

} // namespace furrow
