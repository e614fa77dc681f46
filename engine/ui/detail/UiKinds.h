// engine/ui/detail/UiKinds: fast lookups of the UI's own components on an object. What a component
// class is (a rect, a canvas, a graphic...) is worked out once per class and remembered, so the
// layout, draw and raycast walks do not pay a dynamic_cast for every component they pass.
// Internal to engine/ui; main thread only.
#pragma once

#include "engine/core/SceneObject.h"

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;
class RectTransform;

namespace detail {

enum UiKind : uint8_t {
    kRect = 1,
    kCanvas = 2,
    kGroup = 4,
    kMask = 8,
    kGraphic = 16,
    kLayoutGroup = 32,
    kLayoutElement = 64,
};

uint8_t KindsOf(const Component& component);

template <class T>
constexpr UiKind KindFor();
template <>
constexpr UiKind KindFor<RectTransform>() {
    return kRect;
}
template <>
constexpr UiKind KindFor<Canvas>() {
    return kCanvas;
}
template <>
constexpr UiKind KindFor<CanvasGroup>() {
    return kGroup;
}
template <>
constexpr UiKind KindFor<RectMask>() {
    return kMask;
}
template <>
constexpr UiKind KindFor<Graphic>() {
    return kGraphic;
}
template <>
constexpr UiKind KindFor<LayoutGroup>() {
    return kLayoutGroup;
}
template <>
constexpr UiKind KindFor<LayoutElement>() {
    return kLayoutElement;
}

// The first live component of the kind on `object`, like GetComponent but without casting every one.
template <class T>
T* Find(const SceneObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if ((KindsOf(c) & KindFor<T>()) && !c.IsDestroying())
            return static_cast<T*>(&c);
    }
    return nullptr;
}

template <class T>
void FindAll(const SceneObject& object, std::vector<T*>& out) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& c = object.ComponentAt(i);
        if ((KindsOf(c) & KindFor<T>()) && !c.IsDestroying())
            out.push_back(static_cast<T*>(&c));
    }
}

template <class T>
T* FindInParent(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (T* t = Find<T>(*o))
            return t;
    return nullptr;
}

} // namespace detail
} // namespace engine
