// game/ui/HarvestIcon: shows a crop's icon on an image — the icon's colour on a round badge, and the
// icon's name kept beside it, until icons have pictures of their own. Main thread.
#pragma once

#include "engine/ui/Graphic.h"
#include "game/fields/HarvestSettings.h"
#include "game/frame/HarvestType.h"

#include <string>

namespace furrow {

struct HarvestIcon {
    // The icon's name, "" for a crop without looks. A null image or settings shows nothing.
    static std::string Show(engine::UiImage* image, const HarvestSettings* settings, HarvestType type) {
        const HarvestVisualConfig* visual = settings ? settings->GetVisualConfig(type) : nullptr;
        if (image && visual)
            image->SetColor(visual->IconColor);
        return visual ? visual->Icon : std::string();
    }
    // The crop's display name, "" without looks.
    static std::string Name(const HarvestSettings* settings, HarvestType type) {
        const HarvestVisualConfig* visual = settings ? settings->GetVisualConfig(type) : nullptr;
        return visual ? visual->Name : std::string();
    }
};

} // namespace furrow
