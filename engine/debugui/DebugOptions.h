// engine/debugui/DebugOptions: an options object as the debug panel shows it — properties (float,
// int, bool) grouped by category, each read and written through the object's own getter and setter,
// and parameterless commands shown as buttons.
// Owns the list of entries only; the values stay in the object that registered them.
// Main thread; build once, read every frame the panel is open.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Outside the class: clang cannot use a nested template's member initializers before its enclosing
// class is complete, which the variant below asks for.
template <class T>
struct DebugAccessor {
    std::function<T()> get;
    std::function<void(T)> set; // empty: shown read-only
    T min{};
    T max{}; // min == max: dragged without limits
};

class DebugOptions {
public:
    template <class T>
    using Accessor = DebugAccessor<T>;
    struct Property {
        std::string category;
        std::string name;
        std::variant<Accessor<float>, Accessor<int>, Accessor<bool>> value;
    };
    struct Command {
        std::string name;
        std::function<void()> run;
        // Non-empty: the panel's button asks this question first and runs only on "Yes".
        std::string confirmation;
    };

    explicit DebugOptions(std::string title = "Options") : _title(std::move(title)) {}

    void AddFloat(std::string category, std::string name, std::function<float()> get,
                  std::function<void(float)> set = {}, float min = 0, float max = 0);
    void AddInt(std::string category, std::string name, std::function<int()> get,
                std::function<void(int)> set = {}, int min = 0, int max = 0);
    void AddBool(std::string category, std::string name, std::function<bool()> get,
                 std::function<void(bool)> set = {});
    void AddCommand(std::string name, std::function<void()> run, std::string confirmation = {});

    const std::string& Title() const { return _title; }
    const std::vector<Property>& Properties() const { return _properties; }
    const std::vector<Command>& Commands() const { return _commands; }
    // Categories in the order their first property was added.
    std::vector<std::string> Categories() const;

    // Runs a command by name, without asking; false when there is none.
    bool Run(const std::string& command) const;

private:
    std::string _title;
    std::vector<Property> _properties;
    std::vector<Command> _commands;
};

} // namespace engine
