// Lets the JSON field readers and writers use the names of every game enumeration.
#pragma once

#include "engine/json/Json.h"
#include "game/frame/EnumTraits.h"

template <class E>
requires furrow::DeclaredEnum<E>
struct engine::EnumNames<E> {
    static constexpr std::string_view TypeName = furrow::EnumTable<E>::TypeName;
    static constexpr const auto& Entries = furrow::EnumTable<E>::Entries;
};
