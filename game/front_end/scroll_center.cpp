/*
 * Turns a world point into an anchored position for the scroll content and a z for the map
 * controller, then applies them at once or leaves Update to ease towards them. CenterOn,
 * CenterOnPoint and the path listener all end in Center, which writes targetPosition, targetZ and
 * animating; Update reads these and clears animating on arrival or touch. A SwipeController on the
 * content is told the new target, so that both scripts pull the same way.
 */
#include "game/front_end/scroll_center.hpp"

#include <cmath>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/map_controller.hpp"
#include "game/front_end/map_path_renderer.hpp"
#include "game/front_end/swipe_controller.hpp"

namespace game {

AMBRIX_COMPONENT(ScrollCenter);

using engine::Vector2;
using engine::Vector3;

namespace {
// Zoom step while the map follows a path being revealed.
constexpr float kPathFollowZoom = 0.2f;
// Anchored-position and z distance at which the easing counts as arrived.
constexpr float kArrivedDistance = 0.1f;
}  // namespace

void ScrollCenter::Fields(engine::FieldVisitor& f) {
    f("centerMarker", centerMarker);
    f("mapController", mapController);
}

void ScrollCenter::Start() {
    // The result is not needed here: Center looks for the parts again when one is missing, so the
    // listener is added even if this lookup fails.
    FindScrollParts();
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError(ToString() + ": no notification hub; the map does not follow revealed paths");
        return;
    }
    hub->AddListener(NotificationsKeyProvider::MapPathPointMoved,
                     NotificationManager::NotificationAction::Of(this, &ScrollCenter::OnPathHeadMoved));
}

bool ScrollCenter::FindScrollParts() {
    if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
    if (!scrollRect) {
        engine::Debug::LogError(ToString() + ": no ScrollRect on this object to centre");
        return false;
    }
    scrollTransform = scrollRect->transform();
    content = scrollRect->content;
    if (content) return true;
    engine::Debug::LogError(ToString() + ": the ScrollRect has no content to centre");
    return false;
}

void ScrollCenter::Update() {
    // A press ends the easing for good, not just while it lasts; it takes another centring, such
    // as the next MapPathPointMoved, to start it again.
    if (engine::Input::GetMouseButton(0)) {
        animating = false;
        return;
    }
    if (!animating) return;
    if (!content || !mapController) {
        animating = false;
        return;
    }
    Vector2 anchored = content->anchoredPosition();
    engine::Transform* map = mapController->transform();
    Vector3 p = map->position();
    // The zoom eases as far as the position does: centring from where the content already is still zooms in.
    if (Vector2::Distance(anchored, targetPosition) <= kArrivedDistance && std::abs(p.z - targetZ) <= kArrivedDistance) {
        animating = false;
        return;
    }
    // Lerp takes dt as the share of the remaining way: a gap of 100 at dt 0.02 shrinks to 98, then
    // to 96.04. The steps keep getting smaller, which is why arrival is tested with a distance and
    // not by equality.
    const float dt = engine::Time::deltaTime;
    content->SetAnchoredPosition(Vector2::Lerp(anchored, targetPosition, dt));
    map->SetPosition({p.x, p.y, engine::Mathf::Lerp(p.z, targetZ, dt)});
    mapController->Refresh();
}

void ScrollCenter::CenterOn(engine::Transform* target, bool zoomOut, bool animate, float zoom) {
    if (!target) {
        engine::Debug::LogError(ToString() + ": CenterOn needs a target");
        return;
    }
    Center(target->position(), zoomOut, animate, zoom);
}

void ScrollCenter::CenterOnPoint(bool zoomOut, bool animate, Vector2 point, float zoom) {
    Center({point.x, point.y, 0}, zoomOut, animate, zoom);
}

void ScrollCenter::OnPathHeadMoved(engine::Component* sender) {
    auto* path = dynamic_cast<MapPathRenderer*>(sender);
    if (!path) {
        engine::Debug::LogError(ToString() + ": a path head moved without its path as the sender");
        return;
    }
    CenterOnPoint(false, true, path->headPosition, kPathFollowZoom);
}

void ScrollCenter::Center(Vector3 world, bool zoomOut, bool animate, float zoom) {
    if (!mapController) {
        engine::Debug::LogError(ToString() + ": no mapController to zoom");
        return;
    }
    engine::Transform* map = mapController->transform();
    Vector3 p = map->position();
    // Bounds without a range (the controller logged them) leave the map's z alone.
    targetZ = mapController->HasZoomRange() ? mapController->ZoomZ(zoom) : p.z;
    // With zoomOut the map starts from maxZ and Update brings it to targetZ; otherwise it is there
    // already. With zoomOut but no animate it stays at maxZ.
    if (mapController->HasZoomRange()) map->SetPosition({p.x, p.y, zoomOut ? mapController->maxZ : targetZ});
    mapController->Refresh();

    if (!centerMarker) {
        engine::Debug::LogError(ToString() + ": no centerMarker to centre on");
        return;
    }
    if ((!content || !scrollTransform) && !FindScrollParts()) return;
    engine::Transform* contentParent = content->parent();
    if (!contentParent) {
        engine::Debug::LogError(ToString() + ": the scroll content has no parent to be placed in");
        return;
    }
    Vector3 a = scrollTransform->InverseTransformPoint(world);
    Vector3 c = scrollTransform->InverseTransformPoint(centerMarker->TransformPoint(Vector3::zero));
    // The offset that carries the target onto the marker: with the target at x 300 and the marker
    // at 0, d.x is -300 and the content goes left. Its z is dropped below, as the zoom alone sets
    // depth.
    Vector3 d = c - a;
    Vector3 q = contentParent->InverseTransformPoint(content->position() + Vector3(d.x, d.y, 0));
    targetPosition = {q.x, q.y};
    if (auto* paging = content->GetComponent<SwipeController>()) paging->FollowCentring(targetPosition);
    if (!animate) content->SetAnchoredPosition(targetPosition);
    // Cleared for an immediate centring too, so an easing still under way cannot continue.
    animating = animate;
}

}  // namespace game
