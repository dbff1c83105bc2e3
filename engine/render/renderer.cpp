/*
 * Ranks renderers for drawing and sorts a list by that rank. The field walk exposes the settings
 * here but leaves out the property block.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <tuple>

#include "engine/core/transform.hpp"
#include "engine/render/sorting_layer.hpp"

namespace engine {

int Renderer::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

void Renderer::Fields(FieldVisitor& f) {
    f("material", material);
    f("sortingLayerName", sortingLayerName);
    f("sortingOrder", sortingOrder);
    f("shadowCastingMode", shadowCastingMode);
    f("receiveShadows", receiveShadows);
    f("useLightProbes", useLightProbes);
}

void SortForDrawing(std::vector<Renderer*>& renderers) {
    auto key = [](const Renderer* r) {
        float depth = r->transform() ? r->transform()->position().z : 0.0f;
        // Tuples compare from left to right, so depth only decides within one layer and order.
        // Negation puts far first: z 5 gives -5, which sorts before z 2 at -2.
        return std::make_tuple(r->sortingLayerValue(), r->sortingOrder, -depth);
    };
    std::stable_sort(renderers.begin(), renderers.end(),
                     [&](const Renderer* a, const Renderer* b) { return key(a) < key(b); });
}

}  // namespace engine
