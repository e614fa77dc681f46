// game/ui/HarvestIcon: shows a crop's icon on an image — the crop's own drawing when the image carries
// one (a child of its "Icons" named after the icon, built of shapes), else the icon's colour on a round
// badge; the icon's name is kept beside it. Main thread.
#pragma once

#include "engine/core/SceneObject.h"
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
            image->SetColor(ShowDrawing(*image, visual->Icon) ? engine::Rgba{0, 0, 0, 0} : visual->IconColor);
        return visual ? visual->Icon : std::string();
    }
    // Only the drawing named `icon` shows; true when there is one. The badge then clears, so a crop never
    // reads as a coin.
    static bool ShowDrawing(engine::UiImage& image, const std::string& icon) {
        engine::SceneObject* drawings = image.Object().Find("Icons");
        bool found = false;
        for (size_t i = 0; drawings && i < drawings->ChildCount(); ++i) {
            engine::SceneObject& drawing = drawings->Child(i);
            const bool shown = drawing.Name() == icon;
            drawing.SetActive(shown);
            found = found || shown;
        }
        return found;
    }
    // The crop's display name, "" without looks.
    static std::string Name(const HarvestSettings* settings, HarvestType type) {
        const HarvestVisualConfig* visual = settings ? settings->GetVisualConfig(type) : nullptr;
        return visual ? visual->Name : std::string();
    }
};

} // namespace furrow
