/*
 * Turns a layer name into its index in the names list, which a settings hook replaces with the
 * layers of the player settings.
 */
#include "engine/render/sorting_layer.hpp"

#include <algorithm>

#include "engine/scene/manifest.hpp"

namespace engine {

int SortingLayer::GetLayerValueFromName(std::string_view name) {
    auto it = std::find(names.begin(), names.end(), name);
    // With no "Default" in the list either, the value is 0, the same as the first layer's.
    if (it == names.end()) it = std::find(names.begin(), names.end(), "Default");
    return it == names.end() ? 0 : int(it - names.begin());
}

namespace {
[[maybe_unused]] const bool fromManifest =
    Manifest::AddSettingsHook([](const PlayerSettings& settings) { SortingLayer::names = settings.sortingLayers; });
}  // namespace

}  // namespace engine
