/*
 * Builds the rules that a field table runs on authored JSON. Each factory returns a closure that
 * outlives the call, so it holds its bounds and message text by value. The number rules differ
 * only in a small predicate: Numbers wraps it and EachNumber walks the value, extending the
 * context on the way down so that a failure names the nested element. The list and scene rules
 * look at the JSON directly.
 */
#include "engine/content/ContentChecks.h"

#include "engine/content/ContentLibrary.h"

#include <sstream>

namespace engine::checks {
namespace {

// Streams drop trailing zeros, so 0.5 reads "0.5" in a message where std::to_string would give
// "0.500000".
std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Calls `check` with every number in `json` and the context that names it.
template <class F>
void EachNumber(const Json& json, const ContentReadContext& context, const F& check) {
    // Text, booleans and null match no branch and pass unchecked; rejecting a wrong type is left
    // to the field's reader.
    if (json.is_number()) {
        check(json.get<double>(), context);
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i)
            EachNumber(json[i], context.Element(i), check);
    } else if (json.is_object()) {
        for (auto it = json.begin(); it != json.end(); ++it)
            EachNumber(it.value(), context.Member(it.key()), check);
    }
}

// `keeps` is a plain function pointer, so the predicates cannot capture and get both bounds as
// arguments; a rule with one bound passes 0 for the other and ignores it.
FieldCheck Numbers(bool (*keeps)(double, double, double), double low, double high, std::string rule) {
    return [=](const Json& authored, const ContentReadContext& context) {
        EachNumber(authored, context, [&](double value, const ContentReadContext& at) {
            if (!keeps(value, low, high))
                at.Fail("must be " + rule + ", got " + Number(value));
        });
    };
}

} // namespace

FieldCheck AtLeast(double min) {
    return Numbers([](double v, double lo, double) { return v >= lo; }, min, 0, "at least " + Number(min));
}

FieldCheck Above(double min) {
    return Numbers([](double v, double lo, double) { return v > lo; }, min, 0, "above " + Number(min));
}

FieldCheck Within(double min, double max) {
    return Numbers([](double v, double lo, double hi) { return v >= lo && v <= hi; }, min, max,
                   "in [" + Number(min) + ", " + Number(max) + "]");
}

FieldCheck Share() {
    return Numbers([](double v, double, double) { return v > 0 && v <= 1; }, 0, 1, "in (0, 1]");
}

FieldCheck NonEmpty() {
    return [](const Json& authored, const ContentReadContext& context) {
        if ((authored.is_array() || authored.is_string() || authored.is_object()) && authored.empty())
            context.Fail("must not be empty");
    };
}

FieldCheck Distinct() {
    return [](const Json& authored, const ContentReadContext& context) {
        if (!authored.is_array())
            return;
        // Each element is compared with those before it, so the later copy is the one reported:
        // [3, 5, 3] fails at index 2. The cost grows with the square of the length.
        for (std::size_t i = 0; i < authored.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (authored[i] == authored[j])
                    context.Element(i).Fail("is listed twice: " + authored[i].dump());
    };
}

FieldCheck NamesScene() {
    return [](const Json& authored, const ContentReadContext& context) {
        // Without a library there is nothing to look the name up in, so the value passes.
        if (!authored.is_string() || !context.Library())
            return;
        const std::string name = authored.get<std::string>();
        if (!context.Library()->HasScene(name))
            context.Fail("names the scene \"" + name + "\", but " +
                         context.Library()->DisplayFile("scenes", name) + " does not exist");
    };
}

} // namespace engine::checks
