/*
 * Turns pinch and accelerometer input into map motion, frame by frame, for whichever of the two
 * switches is on. Zooming moves mapObject, while tilting turns this object's own transform. z
 * holds the current position and lastZ the one last announced; comparing them keeps a resting map
 * from announcing itself again. Refresh brings z up to date after a move made elsewhere.
 */
#include "game/front_end/map_controller.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/container_scaler.hpp"

namespace game {

AMBRIX_COMPONENT(MapController);

using engine::Mathf;
using engine::Vector3;

void MapController::Fields(engine::FieldVisitor& f) {
    f("minZ", minZ);
    f("maxZ", maxZ);
    f("zoomSpeed", zoomSpeed);
    f("tiltYFactor", tiltYFactor);
    f("tiltXFactor", tiltXFactor);
    f("tiltRate", tiltRate);
    f("mapObject", mapObject);
    f("scaler", scaler);
}

void MapController::Methods(engine::MethodTable<MapController>& m) { m("Refresh", &MapController::Refresh); }

void MapController::Start() {
    z = 0;
    lastZ = 0;
    if (!mapObject) engine::Debug::LogError(ToString() + ": no mapObject; the map does not zoom");
    if (!scaler) engine::Debug::LogError(ToString() + ": no scaler; the map's content keeps its size");
    if (!HasZoomRange())
        engine::Debug::LogError(ToString() + ": minZ " + std::to_string(minZ) + " and maxZ " + std::to_string(maxZ) +
                                " leave no range to zoom over; the map does not zoom");
}

void MapController::Update() {
    if (!ZoomEnabled && !TiltEnabled) return;
    // The manager is looked up in every frame, so one that appears later is picked up; its absence
    // is logged only once.
    InputManager* input = GameManager::GetInputManager();
    if (!input) {
        if (!reportedNoInput_) engine::Debug::LogError(ToString() + ": no input manager; the map neither zooms nor tilts");
        reportedNoInput_ = true;
        return;
    }
    if (ZoomEnabled) Zoom(input->pinchDelta);
    if (TiltEnabled) Tilt(input->acceleration);
}

void MapController::Zoom(float pinchDelta) {
    if (!mapObject || !HasZoomRange()) return;
    engine::Transform* map = mapObject->transform();
    Vector3 p = map->position();
    // A positive pinch lowers z towards minZ: from z 5, a pinch of 20 at zoomSpeed 0.5 in a 0.02 s
    // frame gives 5 - 0.2 = 4.8.
    z = Mathf::Clamp(p.z - pinchDelta * zoomSpeed * engine::Time::deltaTime, minZ, maxZ);
    map->SetPosition({p.x, p.y, z});
    if (z == lastZ) return;
    ResizeContainer();
    AnnounceMove();
}

void MapController::Tilt(Vector3 acceleration) {
    const float rate = engine::Time::deltaTime * tiltRate;
    Vector3 e = transform()->localEulerAngles();
    // Angles wrap at 360, so a plain Lerp from 350 to 10 would swing the long way round.
    float x = Mathf::LerpAngle(e.x, -(acceleration.y * tiltXFactor), rate);
    float y = Mathf::LerpAngle(e.y, acceleration.x * tiltYFactor, rate);
    transform()->SetLocalEulerAngles({x, y, 0});
}

void MapController::Refresh() {
    z = transform()->position().z;
    if (z != lastZ) AnnounceMove();
    ResizeContainer();
}

float MapController::GetZoomProgress() const {
    if (!HasZoomRange()) return z <= minZ ? 1.0f : 0.0f;
    // With bounds 0 and 10, z 2.5 gives 1 - 0.25 = 0.75. ZoomZ runs the other way: 0.25 stands for
    // z 2.5.
    return 1 - Mathf::InverseLerp(minZ, maxZ, z);
}

float MapController::ZoomZ(float zoom) const { return Mathf::Lerp(minZ, maxZ, zoom); }

void MapController::AnnounceMove() {
    if (NotificationManager* hub = GameManager::GetNotificationManager())
        hub->Broadcast(NotificationsKeyProvider::MapMoved, this);
    else
        engine::Debug::LogError(ToString() + ": no notification hub to announce the map's move");
    // Set even without a hub, so a missing hub is logged once per change of z and not in every
    // frame.
    lastZ = z;
}

void MapController::ResizeContainer() {
    if (scaler) scaler->UpdateSize();
}

}  // namespace game
