#pragma once
// Base of everything drawn: the material, the sorting that decides what is drawn over what, and per-renderer
// material overrides. The drawing backend reads these; nothing here draws.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/render/material.hpp"
#include "engine/render/material_property_block.hpp"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };
inline constexpr EnumName kShadowCastingModeNames[] = {{"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3}};
inline std::span<const EnumName> EnumNames(ShadowCastingMode) { return kShadowCastingModeNames; }

class Renderer : public Behaviour {
public:
    std::shared_ptr<Material> material;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;  // within the sorting layer: higher is drawn later, over lower
    // Lighting settings; the 2D backend draws unlit and keeps them only as set.
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    bool useLightProbes = true;

    int sortingLayerValue() const;
    // Copies of the overrides go in and out, as with the material of a shared asset.
    void GetPropertyBlock(MaterialPropertyBlock& destination) const { destination = propertyBlock_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
    const MaterialPropertyBlock& propertyBlock() const { return propertyBlock_; }

    // Visits the members themselves and runs nothing around them: derived types may declare PlainFields.
    void Fields(FieldVisitor& f);

private:
    MaterialPropertyBlock propertyBlock_;
};

// Puts renderers in drawing order: by sorting layer, then sorting order, then farther (larger world z) first;
// renderers equal in all three keep the order they came in.
void SortForDrawing(std::vector<Renderer*>& renderers);

}  // namespace engine
