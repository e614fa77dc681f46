// game/ui/hud/UIUpgradeItem: one upgrade of the upgrade popup — the picture, name and description of an
// attachment perk or a machine, the next level ("LVL {0}") or "MAX", and a price button that buys the
// next level: the level is raised first, then the price is taken (a free level takes nothing; a level
// priced in advertisements is bought once a rewarded ad has been watched). Buying a perk with money plays
// the upgrade effect. Main thread; clicks arrive before the frame's update.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskScheduler.h"
#include "engine/ui/Graphic.h"
#include "game/frame/AttachmentUpgradeType.h"
#include "game/frame/MachineType.h"
#include "game/frame/PriceData.h"
#include "game/ui/hud/UIUniversalButton.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

class AudioManager;
class IAdvertisingService;
class IUser;
class UpgradeSettings;

class UIUpgradeItem : public engine::Component {
public:
    static constexpr const char* LvlFormat = "LVL {0}";
    static constexpr const char* MaxText = "MAX";

    UIUpgradeItem() = default;

    void Construct(IUser& user, UpgradeSettings& upgradeSettings, IAdvertisingService* advertisingService,
                   AudioManager* audioManager) {
        _user = &user;
        _upgradeSettings = &upgradeSettings;
        _advertisingService = advertisingService;
        _audioManager = audioManager;
    }

    // Shows the item for the perk, else for the machine; the perk wins when both are given. Throws
    // NotFoundError when the catalogue lacks the records the item needs.
    void Setup(std::optional<AttachmentUpgradeType> attachmentType, std::optional<MachineType> machineType);
    void Hide();

    bool IsMaxLevel() const { return _isMaxLevel; }
    const std::string& IconName() const { return _iconName; }
    engine::Text* NameLabel() const { return _nameLabel.Get(); }
    engine::Text* LvlLabel() const { return _lvlLabel.Get(); }
    engine::Text* DescriptionLabel() const { return _descriptionLabel.Get(); }
    UIUniversalButton* PriceButton() const { return _button.Get(); }
    engine::SceneObject* UpgradeFx() const { return _upgradeFx.Get(); }
    const std::vector<engine::Handle<engine::SceneObject>>& MaxLevelGroups() const { return _maxLevelGroups; }

    static void Describe(engine::ContentFields<UIUpgradeItem>& fields);

protected:
    void OnDisable() override;

private:
    void Show(const std::string& icon, const std::string& name, const std::string& description, int level,
              bool isMaxLevel, const PriceData& next);
    void BuyAttachment(AttachmentUpgradeType type, PriceData price);
    void BuyMachine(MachineType type, PriceData price);
    // Pays `price` after `upgrade`: money and free at once, an advertisement once it was watched.
    void Buy(const PriceData& price, bool isEffectNeeded, std::function<void()> upgrade);
    void PlayUpgradeFx();
    float FxLifetime() const;

    engine::Handle<engine::UiImage> _image;
    engine::Handle<engine::Text> _nameLabel;
    engine::Handle<engine::Text> _lvlLabel;
    engine::Handle<engine::Text> _descriptionLabel;
    engine::Handle<UIUniversalButton> _button;
    std::vector<engine::Handle<engine::SceneObject>> _maxLevelGroups;
    engine::Handle<engine::SceneObject> _upgradeFx;
    IUser* _user = nullptr;
    UpgradeSettings* _upgradeSettings = nullptr;
    IAdvertisingService* _advertisingService = nullptr;
    AudioManager* _audioManager = nullptr;
    bool _isMaxLevel = false;
    std::string _iconName;
    engine::Routine _fxHide;
};

} // namespace furrow
