// How the game's small value types are written in content files:
//   Range<T>   {"Min": 2, "Max": 4}   (game/frame/RangeContent.h)
//   PriceData  {"_currencyType": "Money", "_count": 3000}   (_count may be left out: 0)
// Enumerations are written by value name (game/frame/EnumContent.h).
#pragma once

#include "engine/content/ContentValue.h"
#include "game/frame/EnumContent.h"
#include "game/frame/PriceData.h"
#include "game/frame/Range.h"
#include "game/frame/RangeContent.h"

#include <string>
#include <string_view>

namespace furrow::detail {

// Reads the object's members through `read(name, json, context)` and fails on any other member.
template <class Read>
void ReadMembers(const engine::Json& json, const engine::ContentReadContext& context,
                 std::initializer_list<std::string_view> names, Read read) {
    if (!json.is_object())
        context.Expected("an object", json);
    for (const auto& [member, value] : json.items()) {
        bool known = false;
        for (std::string_view name : names)
            known = known || member == name;
        if (!known)
            context.Member(member).Fail("unknown field");
        read(std::string_view(member), value, context.Member(member));
    }
}

} // namespace furrow::detail

template <>
struct engine::ContentValue<furrow::PriceData> {
    static void Read(const Json& json, furrow::PriceData& value, const ContentReadContext& context) {
        furrow::CurrencyType type = value.Type();
        float count = value.Count();
        furrow::detail::ReadMembers(
            json, context, {"_currencyType", "_count"},
            [&](std::string_view name, const Json& member, const ContentReadContext& at) {
                if (name == "_currencyType")
                    ReadContent(member, type, at);
                else
                    ReadContent(member, count, at);
            });
        value = furrow::PriceData(type, count);
    }
    static Json Write(const furrow::PriceData& value) {
        Json out = Json::object();
        out["_currencyType"] = WriteContent(value.Type());
        out["_count"] = WriteContent(value.Count());
        return out;
    }
};
