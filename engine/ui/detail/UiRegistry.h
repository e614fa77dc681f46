// engine/ui/detail/UiRegistry: the canvases and raycasters that are running right now. Each joins
// its list in OnEnable and leaves it in OnDisable, so routing and drawing never walk a scene to
// find them and an idle world costs the UI nothing. Lists keep joining order (for a loaded scene, its
// order), which breaks ties between equal hits the way the scene order did.
// Internal to engine/ui; main thread only.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

class Canvas;
class GraphicRaycaster;
class SceneManager;

namespace detail {

template <class T>
class UiRegistry {
public:
    void Join(T& item) { _items.push_back(&item); }
    void Leave(T& item) {
        if (auto it = std::find(_items.begin(), _items.end(), &item); it != _items.end())
            _items.erase(it);
    }
    // Copies the running items of one scene manager into `out` (cleared first), so a component that
    // joins or leaves while the caller walks them cannot disturb the walk.
    template <class Pred>
    void Collect(const SceneManager& scenes, std::vector<T*>& out, Pred keep) const {
        out.clear();
        for (T* item : _items)
            if (&item->Scenes() == &scenes && keep(*item))
                out.push_back(item);
    }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<T*> _items;
};

UiRegistry<Canvas>& RunningCanvases();
UiRegistry<GraphicRaycaster>& RunningRaycasters();

} // namespace detail
} // namespace engine
