/*
 * Coroutines that advance a value or a transform by one time step per frame. Lerp waits for a
 * frame before each call of its handler, while MoveToPoint takes a step before its first wait.
 * Both measure the step with the same timing they resume on, so changing the timing does not
 * change the speed.
 */
#include "game/support/AsyncExtensions.h"

#include <algorithm>

namespace furrow {

using engine::CancellationToken;
using engine::Task;
using engine::Timing;
using engine::Vec3;

Task<> AsyncExtensions::Lerp(std::function<void(float)> handler, float executionTime,
                             const engine::Curve* curve, CancellationToken token, Timing timing) {
    // Single precision on purpose: with a 0.02 s step, t is still just below 1 after 50 steps, so the
    // handler runs a 51st time at about 1.02. Callers treat p ≥ 1 as done.
    float t = 0;
    while (t < executionTime) {
        co_await engine::NextFrame(timing, token);
        t += engine::TaskScheduler::Current()->Loop().GetTime().StepFor(timing);
        float p = t / executionTime;
        if (curve)
            p = curve->Evaluate(p);
        if (handler)
            handler(p);
    }
}

Task<> AsyncExtensions::MoveToPoint(engine::Transform& transform, Vec3 point, float movementSpeed,
                                    float rotationSpeed, CancellationToken token, Timing timing,
                                    bool isRevertedMovement) {
    const Vec3 start = transform.Position();
    const Vec3 travel = point - start;
    // Closer than 0.00001 units counts as arrived, which also keeps the division by distance below
    // away from zero.
    if (glm::dot(travel, travel) < 1e-10f)
        co_return;
    const float distance = glm::length(travel);
    float progress = 0;
    try {
        while (progress < 1.0f) {
            const float dt = engine::TaskScheduler::Current()->Loop().GetTime().StepFor(timing);
            // Progress is the share of the way covered: at 2 units per second over 4 units, a 0.5
            // s step adds 0.25. The speed must be above zero, or progress never reaches 1.
            progress += dt * movementSpeed / distance;
            Vec3 position = transform.Position();
            Vec3 facing = isRevertedMovement ? position - point : point - position;
            if (glm::dot(facing, facing) > 1e-12f) {
                float blend = std::clamp(dt * rotationSpeed, 0.0f, 1.0f);
                engine::Quat target = engine::LookRotation(facing);
                engine::Quat current = transform.Rotation();
                if (glm::dot(current, target) < 0)
                    target = -target; // blend the short way round
                transform.SetRotation(glm::normalize(glm::mix(current, target, blend)));
            }
            // Computed from the start rather than added to the current position, so rounding does
            // not build up, and the clamp prevents overshooting on a long frame.
            transform.SetPosition(start + travel * std::clamp(progress, 0.0f, 1.0f));
            co_await engine::NextFrame(timing, token);
        }
    } catch (...) {
        // Interrupted moves leave the object where it is.
        co_return;
    }
    transform.SetPosition(point);
}

// The points are taken by value and so live in the coroutine frame across waits; the transform is
// a reference and must outlive the task.
Task<> AsyncExtensions::MoveByPath(engine::Transform& transform, std::vector<Vec3> points,
                                   float movementSpeed, float rotationSpeed, CancellationToken token,
                                   Timing timing, bool isRevertedMovement, std::function<void()> callback) {
    for (const Vec3& p : points)
        co_await MoveToPoint(transform, p, movementSpeed, rotationSpeed, token, timing, isRevertedMovement);
    if (callback)
        callback();
}

} // namespace furrow
