/*
 * Stores entries and their callbacks in the order they are added, without calling a getter or
 * setter. All three property types share one list, from which the category grouping is worked out
 * on request, while commands sit in a second list that Run searches by name.
 */
#include "engine/debugui/DebugOptions.h"

#include <algorithm>

namespace engine {

void DebugOptions::AddFloat(std::string category, std::string name, std::function<float()> get,
                            std::function<void(float)> set, float min, float max) {
    _properties.push_back(
        {std::move(category), std::move(name), Accessor<float>{std::move(get), std::move(set), min, max}});
}

void DebugOptions::AddInt(std::string category, std::string name, std::function<int()> get,
                          std::function<void(int)> set, int min, int max) {
    _properties.push_back(
        {std::move(category), std::move(name), Accessor<int>{std::move(get), std::move(set), min, max}});
}

void DebugOptions::AddBool(std::string category, std::string name, std::function<bool()> get,
                           std::function<void(bool)> set) {
    // A bool has no range, so both limits are plain filler.
    _properties.push_back(
        {std::move(category), std::move(name), Accessor<bool>{std::move(get), std::move(set), false, false}});
}

void DebugOptions::AddCommand(std::string name, std::function<void()> run, std::string confirmation) {
    _commands.push_back({std::move(name), std::move(run), std::move(confirmation)});
}

std::vector<std::string> DebugOptions::Categories() const {
    std::vector<std::string> out;
    // The linear search keeps first-seen order: properties in A, B, A give A, B.
    for (const auto& p : _properties)
        if (std::find(out.begin(), out.end(), p.category) == out.end())
            out.push_back(p.category);
    return out;
}

bool DebugOptions::Run(const std::string& command) const {
    for (const auto& c : _commands)
        if (c.name == command) {
            // A command without a function still counts as found. With duplicate names only the
            // first one runs.
            if (c.run)
                c.run();
            return true;
        }
    return false;
}

} // namespace engine
