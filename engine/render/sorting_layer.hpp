#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The sorting layers of the player settings, in drawing order: renderers on a later layer are drawn over those
// on an earlier one, whatever their sorting order.
struct SortingLayer {
    static inline std::vector<std::string> names = {"Default"};

    // The layer's place in the drawing order; a name that is not a layer sorts with "Default".
    static int GetLayerValueFromName(std::string_view name);
};

}  // namespace engine
