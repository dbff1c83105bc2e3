#pragma once
// Sizes an interface rectangle (the scroll content of the level map) in step with the map's z position:
// one size at the lower z bound, another at the upper one, in between linearly.
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector2.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

class MapController;

class ContainerScaler : public engine::Script {
public:
    engine::Ref<MapController> mapController;  // its own transform's z drives the size
    engine::Vector2 sizeAtMinZ;                // size of the rectangle at the controller's minZ
    engine::Vector2 sizeAtMaxZ;                // size of the rectangle at the controller's maxZ

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<ContainerScaler>& m);

    void Start() override;
    void UpdateSize();

private:
    engine::RectTransform* Rect();

    engine::Ref<engine::RectTransform> rectTransform_;
};

}  // namespace game
