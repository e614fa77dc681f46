// How buying land feels: how long one stay in a purchase area pours money into the plot, and how the
// poured share grows over that time. One instance for the whole process, from the service container.
#pragma once

#include "engine/content/ContentFields.h"
#include "engine/curve/Curve.h"
#include "game/frame/AuthoredValues.h"

namespace furrow {

class LandPlotSettings {
public:
    float PurchaseTime = 2.5f; // s
    engine::Curve PurchaseCurve;

    static void Describe(engine::ContentFields<LandPlotSettings>& fields) {
        fields.Field("PurchaseTime", &LandPlotSettings::PurchaseTime).Required();
        fields.Field("PurchaseCurve", &LandPlotSettings::PurchaseCurve).Required();
    }
};

} // namespace furrow
