// game/ui/UIKeys: the keys of the data windows share (WindowData). Only MerchantHarvestTypesData is
// written and read by the game; the others are kept for land plot purchase and upgrade windows.
#pragma once

#include <string>

namespace furrow {

struct UIKeys {
    static inline const std::string PurchasePlatingFieldType = "PurchasePlatingFieldTypeKey";
    static inline const std::string PurchasePlatingFieldTypes = "PurchasePlatingFieldTypesKey";
    static inline const std::string UpgradeLandPlotType = "UpgradeLandPlotTypeKey";
    static inline const std::string UpgradeLandPlotUpgradeType = "UpgradeLandPlotUpgradeKey";
    static inline const std::string UpgradeLandPlotPriceData = "UpgradeLandPlotPriceDataKey";
    static inline const std::string MerchantHarvestTypesData = "MerchantHarvestTypesData";
    static inline const std::string PurchaseLandPlotType = "PurchaseLandPlotType";
};

} // namespace furrow
