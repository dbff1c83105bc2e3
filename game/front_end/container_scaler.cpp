#include "game/front_end/container_scaler.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "game/front_end/map_controller.hpp"

namespace game {

AMBRIX_COMPONENT(ContainerScaler);

void ContainerScaler::Fields(engine::FieldVisitor& f) {
    f("mapController", mapController);
    f("sizeAtMinZ", sizeAtMinZ);
    f("sizeAtMaxZ", sizeAtMaxZ);
}

void ContainerScaler::Methods(engine::MethodTable<ContainerScaler>& m) {
    m("UpdateSize", &ContainerScaler::UpdateSize);
}

void ContainerScaler::Start() { rectTransform_ = GetComponent<engine::RectTransform>(); }

// The map centring may resize the content before this component has started.
engine::RectTransform* ContainerScaler::Rect() {
    if (!rectTransform_) rectTransform_ = GetComponent<engine::RectTransform>();
    return rectTransform_.Get();
}

void ContainerScaler::UpdateSize() {
    engine::RectTransform* rect = Rect();
    if (!mapController || !rect) {
        engine::Debug::LogError(ToString() + (rect ? ": no mapController" : ": no RectTransform") + " to size from");
        return;
    }
    // Equal bounds leave no span to interpolate over: the size at the lower bound.
    float t = engine::Mathf::InverseLerp(mapController->minZ, mapController->maxZ,
                                         mapController->transform()->position().z);
    rect->SetSizeDelta(engine::Vector2::Lerp(sizeAtMinZ, sizeAtMaxZ, t));
}

}  // namespace game
