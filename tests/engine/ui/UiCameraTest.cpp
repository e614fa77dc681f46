/*
 * Checks that a UI camera view converted from a renderer camera projects world points to the same
 * screen position, within a hundredth of a pixel in x and y; depth is not compared.
 */
#include "engine/ui/UiCamera.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UiCameraView, ARendererCamerasViewProjectsAsTheRendererDoes) {
    CameraView view;
    view.position = Vec3(0, 10, -10);
    view.LookAt(Vec3(0, 0, 0));
    view.viewportSize = Vec2(540, 960);
    UiCameraView ui = UiCameraViewOf(view);
    EXPECT_EQ(ui.viewportSize, view.viewportSize);
    for (Vec3 world : {Vec3(0, 0, 0), Vec3(3, 1, 2), Vec3(-4, 0, 5)}) {
        Vec3 expected = view.WorldToScreenPoint(world);
        Vec3 actual = ui.WorldToScreenPoint(world);
        EXPECT_NEAR(actual.x, expected.x, 1e-2f);
        EXPECT_NEAR(actual.y, expected.y, 1e-2f);
    }
}
