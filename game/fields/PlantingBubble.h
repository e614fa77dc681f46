// The bubble over a field showing its crop and selling price while the player is near the field but not
// on it. It asks its condition every frame and plays its appear or disappear animation on a change only.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace engine {
class SpriteRenderer;
class Text;
} // namespace engine

namespace furrow {

class BaseTweenController;
class HarvestSettings;
class PlantingField;

class PlantingBubble : public engine::Component {
public:
    void Construct(HarvestSettings& harvestSettings) { _harvestSettings = &harvestSettings; }

    // Shows the field's crop and price; `condition` (may be empty: never shown) is asked every frame.
    void Setup(PlantingField& field, std::function<bool()> condition);
    void ToggleBubble(bool isActive);

    bool IsBubbleActive() const { return _isBubbleActive; }
    const std::string& Icon() const { return _icon; }
    const std::string& PriceText() const { return _priceText; }

    static void Describe(engine::ContentFields<PlantingBubble>& fields);

protected:
    void Update() override;

private:
    engine::SpriteRenderer* _spriteRenderer = nullptr;
    engine::Text* _priceLabel = nullptr;
    BaseTweenController* _bubbleAppearController = nullptr;
    BaseTweenController* _bubbleDisappearController = nullptr;
    std::function<bool()> _conditionFunc;
    bool _isBubbleActive = false;
    HarvestSettings* _harvestSettings = nullptr;
    std::string _icon;
    std::string _priceText;
};

} // namespace furrow
