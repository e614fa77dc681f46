// How a Range<T> is written in content files: {"Min": 2, "Max": 4}.
#pragma once

#include "engine/content/ContentValue.h"
#include "game/frame/Range.h"

// Reads a Range from a JSON object and writes it back with both bounds. Reading takes Min and Max
// in either order, hands each value to ReadContent for the bound type, and compares the bounds
// once the whole object has been walked.
template <class T>
struct engine::ContentValue<furrow::Range<T>> {
    static void Read(const Json& json, furrow::Range<T>& value, const ContentReadContext& context) {
        if (!json.is_object())
            context.Expected("an object {\"Min\": ..., \"Max\": ...}", json);
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.key() != "Min" && it.key() != "Max")
                context.Member(it.key()).Fail("unknown field");
            T bound{};
            ReadContent(it.value(), bound, context.Member(it.key()));
            if (it.key() == "Min")
                value.SetupMin(bound);
            else
                value.SetupMax(bound);
        }
        // Has to wait for the end of the loop: checked after each key, {"Min": 2, "Max": 4} would
        // compare 2 with the old Max. An omitted key leaves that bound as it was on entry, and it
        // still takes part here.
        if (value.Max() < value.Min())
            context.Fail("Min must not be above Max, got Min " + WriteContent(value.Min()).dump() +
                         " and Max " + WriteContent(value.Max()).dump());
    }
    static Json Write(const furrow::Range<T>& value) {
        Json out = Json::object();
        out["Min"] = WriteContent(value.Min());
        out["Max"] = WriteContent(value.Max());
        return out;
    }
};
