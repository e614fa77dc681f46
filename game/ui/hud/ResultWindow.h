// The end-of-day windows and the settings popup. ResultWindow shows the day's reward and, on continue,
// pays it once and loads the next level behind the fader; FailWindow is a plain full window;
// SettingsPopup switches music, sound and vibration on and off (each stored in the preferences).
// Main thread.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Handle.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ui/ToggleButton.h"
#include "game/ui/Window.h"

namespace furrow {

class AudioManager;
class IHapticService;
class LevelFlowController;
class LevelSettings;
class UIFader;

class ResultWindow final : public Window {
public:
    ResultWindow() = default;

    bool IsPopup() const override { return false; }

    void Construct(IUser& user, UISystem& uiSystem, LevelFlowController& levelFlowController,
                   LevelSettings& levelSettings, IHapticService& hapticService, UIFader& uiFader);

    engine::Button* ContinueButton() const { return _continueButton.Get(); }
    engine::Text* CompleteRewardLabel() const { return _completeRewardLabel.Get(); }
    void SetParts(engine::Button* continueButton, engine::Text* completeRewardLabel) {
        _continueButton = WeakRef(continueButton);
        _completeRewardLabel = WeakRef(completeRewardLabel);
    }

    static void Describe(engine::ContentFields<ResultWindow>& fields) {
        fields.Inherit<Window>();
        fields.Field("_continueButton", &ResultWindow::_continueButton).Required();
        fields.Field("_completeRewardLabel", &ResultWindow::_completeRewardLabel);
    }

protected:
    void Awake() override;
    void OnShow() override;

private:
    // Pays the day's coins once per showing, then loads the next level behind the fader.
    void Continue();

    engine::Handle<engine::Button> _continueButton;
    engine::Handle<engine::Text> _completeRewardLabel;
    LevelFlowController* _levelFlowController = nullptr;
    LevelSettings* _levelSettings = nullptr;
    IHapticService* _hapticService = nullptr;
    UIFader* _uiFader = nullptr;
    engine::Subscription _continueClicked;
    bool _isPaid = false;
};

class FailWindow final : public Window {
public:
    FailWindow() = default;

    bool IsPopup() const override { return false; }

    static void Describe(engine::ContentFields<FailWindow>& fields) { fields.Inherit<Window>(); }
};

class SettingsPopup final : public Window {
public:
    SettingsPopup() = default;

    bool IsPopup() const override { return true; }

    // Without an audio manager the music and sound toggles still store the preference.
    void Construct(IUser& user, UISystem& uiSystem, IHapticService& hapticService,
                   AudioManager* audioManager);

    ToggleButton* VibrationButton() const { return _vibrationButton.Get(); }
    ToggleButton* MusicButton() const { return _musicButton.Get(); }
    ToggleButton* SoundButton() const { return _soundButton.Get(); }

    static void Describe(engine::ContentFields<SettingsPopup>& fields) {
        fields.Inherit<Window>();
        fields.Field("_vibrationButton", &SettingsPopup::_vibrationButton).Required();
        fields.Field("_musicButton", &SettingsPopup::_musicButton);
        fields.Field("_soundButton", &SettingsPopup::_soundButton);
    }

protected:
    void OnShow() override;

private:
    engine::Handle<ToggleButton> _vibrationButton;
    engine::Handle<ToggleButton> _musicButton;
    engine::Handle<ToggleButton> _soundButton;
    IHapticService* _hapticService = nullptr;
    AudioManager* _audioManager = nullptr;
};

// A button that opens the settings popup (on the main and the game windows).
class SettingsButton final : public engine::Component {
public:
    SettingsButton() = default;

    void Construct(UISystem& uiSystem) { _uiSystem = &uiSystem; }

protected:
    void Awake() override;

private:
    UISystem* _uiSystem = nullptr;
    engine::Subscription _clicked;
};

} // namespace furrow
