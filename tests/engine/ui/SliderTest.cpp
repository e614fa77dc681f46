// The slider: pressing and dragging along the track picks a value in the range, whole numbers snap,
// a smaller range pulls the value in, and the fill and handle follow.
#include "tests/engine/ui/UiSceneFixture.h"

#include "engine/ui/Slider.h"

#include <vector>

using namespace ui_test;

namespace {

class Sliders : public UiScene {
protected:
    // A track 400 canvas units wide centred on the screen: screen x 170..370 at scale 0.5, y 480.
    Sliders() {
        UiImage& track = ImageAt(*canvasObject, "Track", Box(Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 60)));
        slider = &track.Object().AddComponent<Slider>();
        fill = Ui(track.Object(), "Fill", Stretch()).GetComponent<RectTransform>();
        handle = Ui(track.Object(), "Handle", Box(Vec2(0, 0.5f), Vec2(0.5f), Vec2(0), Vec2(60, 60)))
                     .GetComponent<RectTransform>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetMaxValue(10);
        changes = slider->OnValueChanged().Subscribe([this](float v) { seen.push_back(v); });
    }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> seen;
    Subscription changes;
};

} // namespace

TEST_F(Sliders, PressAndDragPickTheValueUnderTheFinger) {
    Down(Vec2(220, 480)); // a quarter along
    EXPECT_FLOAT_EQ(slider->Value(), 2.5f);
    MoveTo(Vec2(320, 480)); // three quarters, with no drag threshold to cross first
    EXPECT_FLOAT_EQ(slider->Value(), 7.5f);
    MoveTo(Vec2(500, 480)); // past the end
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    Up(Vec2(500, 480));
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 7.5f, 10}));
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 1);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 1);
}

TEST_F(Sliders, WholeNumbersSnapAndAnEqualValueNotifiesNobody) {
    slider->SetWholeNumbers(true);
    slider->SetValue(3.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 4);
    slider->SetValue(4.2f);
    EXPECT_EQ(seen, (std::vector<float>{4}));
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.4f);
}

TEST_F(Sliders, ANarrowerRangePullsTheValueInAndAnEmptyRangeSitsAtTheStart) {
    slider->SetValue(8);
    slider->SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider->Value(), 5);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 1);
    slider->SetMaxValue(0);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0);
    EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0);
    EXPECT_EQ(seen, (std::vector<float>{8, 5, 0}));
}

TEST_F(Sliders, ANonInteractableSliderIgnoresTheFinger) {
    slider->SetInteractable(false);
    Down(Vec2(300, 480));
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    EXPECT_TRUE(seen.empty());
}
