/*
 * Drives the end-of-day payout and the settings toggles. ResultWindow runs from OnShow, which
 * re-arms the payment, to Continue, which claims the reward and passes the level load to the
 * fader. SettingsPopup binds its toggles anew at each showing, giving each the current state and a
 * callback that flips the setting and returns the new state. SettingsButton opens that popup
 * through the UI system.
 */
#include "game/ui/hud/ResultWindow.h"

#include "engine/core/SceneObject.h"
#include "game/frame/LevelFlowController.h"
#include "game/frame/LevelSettings.h"
#include "game/frame/LocalConfig.h"
#include "game/profile/IUser.h"
#include "game/profile/RewardItem.h"
#include "game/services/HapticPreset.h"
#include "game/services/IHapticService.h"
#include "game/support/AudioManager.h"
#include "game/ui/UIFader.h"
#include "game/ui/UISystem.h"

#include <string>

namespace furrow {

// ---------------------------------------------------------------- the result window

void ResultWindow::Construct(IUser& user, UISystem& uiSystem, LevelFlowController& levelFlowController,
                             LevelSettings& levelSettings, IHapticService& hapticService, UIFader& uiFader) {
    Window::Construct(user, uiSystem);
    _levelFlowController = &levelFlowController;
    _levelSettings = &levelSettings;
    _hapticService = &hapticService;
    _uiFader = &uiFader;
}

void ResultWindow::Awake() {
    Window::Awake();
    if (engine::Button* button = _continueButton.Get())
        _continueClicked = button->OnClick().Subscribe([this] { Continue(); });
}

void ResultWindow::OnShow() {
    Window::OnShow();
    // Continue sets this flag, so it must be cleared here or a later showing of the same window
    // would pay nothing.
    _isPaid = false;
    // Continue pays from the same CompleteCoinCount, so the label and the payment agree as long as
    // the setting does not change in between.
    if (engine::Text* label = _completeRewardLabel.Get())
        label->SetText("+" + std::to_string(_levelSettings ? _levelSettings->CompleteCoinCount() : 0));
    if (_hapticService)
        _hapticService->PlayPreset(HapticPreset::Success);
}

void ResultWindow::Continue() {
    // A second press while the fader covers the screen would pay the day twice.
    if (_isPaid || !_levelSettings)
        return;
    // Set before the claim, so a press arriving while ClaimReward runs is already turned away.
    _isPaid = true;
    if (_user)
        _user->ClaimReward(RewardItem(RewardType::Money, _levelSettings->CompleteCoinCount()));
    // The coins are paid by this point; without a fader or a level flow the press ends here and no
    // level is loaded.
    if (!_uiFader || !_levelFlowController)
        return;
    // The callbacks capture these two pointers instead of this, so they do not need the window to
    // exist when the load ends. The fader and the flow must still exist then.
    UIFader* fader = _uiFader;
    LevelFlowController* flow = _levelFlowController;
    // The outer callback starts the load and returns its result to the fader; the inner one is
    // handed to Load and hides the fader.
    fader->Show([fader, flow] { return flow->Load([fader] { fader->Hide(); }); });
}

// ---------------------------------------------------------------- the settings popup

void SettingsPopup::Construct(IUser& user, UISystem& uiSystem, IHapticService& hapticService,
                              AudioManager* audioManager) {
    Window::Construct(user, uiSystem);
    _hapticService = &hapticService;
    _audioManager = audioManager;
}

void SettingsPopup::OnShow() {
    Window::OnShow();
    AudioManager* audio = _audioManager;
    if (ToggleButton* music = _musicButton.Get())
        music->Setup(LocalConfig::IsMusicEnabled(), [audio] {
            // If music is on, enabled becomes false. The returned state is read again from
            // LocalConfig, so it reports what was stored, not what was asked for.
            const bool enabled = !LocalConfig::IsMusicEnabled();
            if (audio)
                audio->SetMusicEnabled(enabled);
            else
                LocalConfig::SetIsMusicEnabled(enabled);
            return LocalConfig::IsMusicEnabled();
        });
    if (ToggleButton* sound = _soundButton.Get())
        sound->Setup(LocalConfig::IsSoundEnabled(), [audio] {
            const bool enabled = !LocalConfig::IsSoundEnabled();
            if (audio)
                audio->SetSoundEnabled(enabled);
            else
                LocalConfig::SetIsSoundEnabled(enabled);
            return LocalConfig::IsSoundEnabled();
        });
    ToggleButton* button = _vibrationButton.Get();
    if (!button || !_hapticService)
        return;
    IHapticService* haptics = _hapticService;
    button->Setup(haptics->IsHapticEnabled(), [haptics] {
        haptics->ToggleHaptic(!haptics->IsHapticEnabled());
        // Played after the switch, so the service handles this preset under the new setting.
        haptics->PlayPreset(HapticPreset::LightImpact);
        return haptics->IsHapticEnabled();
    });
}

// ---------------------------------------------------------------- the settings button

void SettingsButton::Awake() {
    if (auto* button = Object().GetComponent<engine::Button>())
        _clicked = button->OnClick().Subscribe([this] {
            // Checked at the click and not in Awake, so Construct may also run after the
            // subscription is made.
            if (_uiSystem)
                _uiSystem->ShowWindow<SettingsPopup>();
        });
}

} // namespace furrow
