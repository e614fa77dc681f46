// Placement names handed to the advertising service.
#pragma once

#include <string_view>

namespace furrow {

// Gives call sites one shared spelling for each placement, fixed at compile time. The constants
// are string views while the advertising interface takes std::string, so a caller has to build the
// string explicitly.
struct AdvertisingPlacement {
    static constexpr std::string_view RewardedMultiplyPlacement = "ad_rewarded_continue";
    static constexpr std::string_view RewardedShopItemPlacement = "ad_rewarded_shop_item";
    static constexpr std::string_view RewardedShopCoinPlacement = "ad_rewarded_get_coins";
    // Same text as RewardedShopItemPlacement, so a receiver of the string can't tell the two
    // apart.
    static constexpr std::string_view ShopItem = "ad_rewarded_shop_item";
    static constexpr std::string_view UpgradePlantingFieldFreeMoney =
        "ad_rewarded_popup_upgrade_field_free_money";
    static constexpr std::string_view PurchasePlantingFieldFreeMoney =
        "ad_rewarded_popup_purchase_field_free_money";
    static constexpr std::string_view InterstitialLevelNextPlacement = "ad_interstitial_level_next";
    static constexpr std::string_view InterstitialRestartPlacement = "ad_interstitial_level_restart";
    static constexpr std::string_view InterstitialInactionPlacement = "ad_interstitial_inaction";
};

} // namespace furrow
