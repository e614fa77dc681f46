/*
 * Converts points between world space, y-down screen pixels and 0..1 viewport coordinates, using a
 * combined view-projection matrix and the viewport size.
 */
#include "engine/ui/UiCamera.h"

#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

Vec3 UiCameraView::WorldToScreenPoint(Vec3 world) const {
    Vec4 clip = viewProjection * Vec4(world, 1.0f);
    // At or behind the camera w is not positive, and dividing by it would fail or mirror the
    // point.
    if (clip.w <= 1e-6f)
        return Vec3(0, 0, 2);
    Vec3 ndc = Vec3(clip) / clip.w;
    return Vec3((ndc.x * 0.5f + 0.5f) * viewportSize.x, (0.5f - ndc.y * 0.5f) * viewportSize.y, ndc.z);
}

void UiCameraView::ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const {
    Mat4 inverse = glm::inverse(viewProjection);
    float x = screen.x / viewportSize.x * 2.0f - 1.0f;
    float y = 1.0f - screen.y / viewportSize.y * 2.0f;
    // Unprojects the pixel at both ends of the depth range; the ray starts on the near plane.
    Vec4 nearPoint = inverse * Vec4(x, y, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(x, y, 1.0f, 1.0f);
    origin = Vec3(nearPoint) / nearPoint.w;
    Vec3 far = Vec3(farPoint) / farPoint.w;
    direction = glm::normalize(far - origin);
}

Vec2 UiCameraView::ScreenToViewportPoint(Vec2 screen) const {
    return Vec2(viewportSize.x > 0 ? screen.x / viewportSize.x : 0.0f,
                viewportSize.y > 0 ? screen.y / viewportSize.y : 0.0f);
}

} // namespace engine
