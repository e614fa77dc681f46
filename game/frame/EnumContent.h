// Lets the engine's save-document and content readers and writers use the value names of every game
// enumeration: the tables beside each declaration are the only list of names, so content and saves
// can never spell a value differently. Include it wherever a game enumeration is an authored or saved
// field.
#pragma once

#include "engine/json/Json.h"
#include "game/frame/EnumTraits.h"

template <class E>
requires furrow::DeclaredEnum<E>
struct engine::EnumNames<E> {
    static constexpr std::string_view TypeName = furrow::EnumTable<E>::TypeName;
    static constexpr const auto& Entries = furrow::EnumTable<E>::Entries;
};
