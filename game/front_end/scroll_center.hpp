#pragma once
// Centres the level map's scroll view on a level button or a point, with a zoom step, at once or by easing,
// and follows the head of a path while the path is revealed. A finger on the screen ends the easing.
#include "engine/core/component.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace game {

class MapController;

class ScrollCenter : public engine::Script {
public:
    engine::Ref<engine::Transform> centerMarker;  // its origin is the point of the view targets are centred on
    engine::Ref<MapController> mapController;     // whose own transform moves along z
    engine::Ref<engine::ScrollRect> scrollRect;   // the ScrollRect of this object
    engine::Ref<engine::Transform> scrollTransform;
    engine::Ref<engine::RectTransform> content;
    engine::Vector2 targetPosition;               // anchored position the content eases to
    float targetZ = 0;                            // z the map controller eases to
    bool animating = false;

    void Fields(engine::FieldVisitor& f);

    void Start() override;
    void Update() override;
    // zoom 0 aims at minZ; zoomOut first jumps the map to maxZ, from where an animated centring eases back.
    void CenterOn(engine::Transform* target, bool zoomOut, bool animate, float zoom);
    void CenterOnPoint(bool zoomOut, bool animate, engine::Vector2 point, float zoom);
    // Listener of MapPathPointMoved: the sender is the path whose head is followed.
    void OnPathHeadMoved(engine::Component* sender);

private:
    // The ScrollRect's parts; the main menu may centre the map before this component has started.
    bool FindScrollParts();
    void Center(engine::Vector3 world, bool zoomOut, bool animate, float zoom);
};

}  // namespace game
