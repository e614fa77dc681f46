/*
 * Plays authored tween settings on UI objects and checks that the animated property ends on the
 * authored value. PlayToEnd attaches the animation, hands it the tween manager, starts its tween
 * and ticks the frame loop that drives the manager.
 */
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/ui/UiSceneFixture.h"

using namespace ui_test;

namespace {

class UiTweens : public UiScene {
protected:
    UiTweens() { tweens.Attach(loop); }
    // The settings are a copy, so the caller's duration and ease stay untouched. ASSERT_NE leaves
    // only this helper, and the calling test goes on to its own checks.
    void PlayToEnd(SceneObject& object, TweenAnimationSettings settings) {
        settings.duration = 0.1f;
        settings.ease = Ease::Linear;
        auto& animation = object.AddComponent<TweenAnimation>(settings);
        animation.Construct(tweens);
        Tween* tween = animation.GetTween();
        ASSERT_NE(tween, nullptr);
        tween->Play();
        loop.SetFixedFrameDelta(0.02f);
        // Ten frames of 0.02 s make 0.2 s, twice the duration, so rounding in the frame times
        // cannot leave the tween short of its end.
        for (int i = 0; i < 10; ++i)
            loop.Tick(0);
    }
    TweenManager tweens;
};

} // namespace

TEST_F(UiTweens, AuthoredFadeFillColourAndSlideReachTheirEnds) {
    UiImage& image = ImageAt(*canvasObject, "Bar", Box({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20}));
    image.SetType(ImageType::Filled);
    image.SetFillAmount(0);
    TweenAnimationSettings fill;
    fill.kind = TweenAnimationKind::Fill;
    fill.value = Vec4(0.75f);
    PlayToEnd(image.Object(), fill);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);

    TweenAnimationSettings fade;
    fade.kind = TweenAnimationKind::Fade;
    fade.value = Vec4(0.25f);
    UiImage& icon = ImageAt(*canvasObject, "Icon", Box({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10}));
    PlayToEnd(icon.Object(), fade);
    EXPECT_FLOAT_EQ(icon.Color().a, 0.25f);

    TweenAnimationSettings tint;
    tint.kind = TweenAnimationKind::Color;
    tint.value = Vec4(1, 0, 0, 1);
    PlayToEnd(icon.Object(), tint);
    // The tint sets alpha too, replacing the 0.25 left by the fade.
    EXPECT_EQ(icon.Color(), (Rgba{1, 0, 0, 1}));

    SceneObject& panel = Ui(*canvasObject, "Panel", Box({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}));
    auto& group = panel.AddComponent<CanvasGroup>();
    TweenAnimationSettings groupFade;
    groupFade.kind = TweenAnimationKind::Fade;
    groupFade.value = Vec4(0.0f);
    PlayToEnd(panel, groupFade);
    // The same fade kind acts on the CanvasGroup here and on the image's colour above.
    EXPECT_FLOAT_EQ(group.Alpha(), 0.0f);

    TweenAnimationSettings slide;
    slide.kind = TweenAnimationKind::AnchoredMove;
    slide.value = Vec4(0, -300, 0, 0);
    SceneObject& window = Ui(*canvasObject, "Window", Box({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}));
    PlayToEnd(window, slide);
    EXPECT_EQ(window.GetComponent<RectTransform>()->AnchoredPosition(), Vec2(0, -300));
}
