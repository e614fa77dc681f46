// The currency icon catalogue: per currency, the drawing of its icon and the colour of a button priced
// in it, and the grey of a price the player cannot afford. Icons are drawings built of shapes (children
// of an image's "Icons" named after the icon), so a picture here is a name or a colour.
// One instance for the whole process, from the service container.
#pragma once

#include "engine/base/Math.h"
#include "engine/content/ContentFields.h"
#include "game/frame/AuthoredValues.h"
#include "game/frame/CurrencyType.h"

#include <string>
#include <utility>
#include <vector>

namespace furrow {

struct CurrencyConfig {
    CurrencyType Type = CurrencyType::Money;
    std::string Icon;                    // the currency's drawing
    engine::Rgba ButtonIcon{1, 1, 1, 1}; // the background of a button priced in it

    static void Describe(engine::ContentFields<CurrencyConfig>& fields) {
        fields.Field("Type", &CurrencyConfig::Type).Required();
        fields.Field("Icon", &CurrencyConfig::Icon);
        fields.Field("ButtonIcon", &CurrencyConfig::ButtonIcon);
    }
};

class CurrencySettings {
public:
    CurrencySettings() = default;
    CurrencySettings(std::vector<CurrencyConfig> configs, engine::Rgba grayIcon)
        : GrayIcon(grayIcon), _currencyConfigs(std::move(configs)) {}

    // The first config of `type`, or null.
    const CurrencyConfig* GetConfig(CurrencyType type) const {
        for (const CurrencyConfig& config : _currencyConfigs)
            if (config.Type == type)
                return &config;
        return nullptr;
    }
    const std::vector<CurrencyConfig>& CurrencyConfigs() const { return _currencyConfigs; }

    engine::Rgba GrayIcon{0.66f, 0.66f, 0.66f, 1};

    static void Describe(engine::ContentFields<CurrencySettings>& fields) {
        fields.Field("_currencyConfigs", &CurrencySettings::_currencyConfigs).Required();
        fields.Field("GrayIcon", &CurrencySettings::GrayIcon);
    }

private:
    std::vector<CurrencyConfig> _currencyConfigs;
};

} // namespace furrow
