#pragma once
// A set of physics layers as int bits (bit n = layer n), with lookups in the current world's layer names.
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/field_visitor.hpp"

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    // The layer of that name, or -1 (also for an empty name).
    static int NameToLayer(std::string_view name);
    // The name of the layer, empty for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);

    void Fields(FieldVisitor& f) { f("value", value); }
};

}  // namespace engine
