/*
 * Follows a touch from its begin event to its end event and turns it into a teleport request. A
 * begin on the hero starts a coroutine that calls UpdateAim every physics step; UpdateAim hides
 * the marker, and DrawAim shows it again only for a valid target. The marker's active flag is
 * therefore the shared answer to whether a release counts, and aimTarget holds the point. Clearing
 * `dragging` lets the coroutine hide the marker and finish.
 */
#include "game/hero/ambrix_input.hpp"

#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/layer_mask.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/scene/instantiate.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/hero/screen_properties.hpp"

namespace game {

AMBRIX_COMPONENT(AmbrixInput);

using engine::Physics2D;
using engine::Vector2;
using engine::Vector3;
using Action = NotificationManager::NotificationAction;
using Names = NotificationsKeyProvider;

namespace {

// The finger must move this far (world units) from where the touch began before it aims.
constexpr float kMinDrag = 1.0f;

// The input manager drops a follow while it is switched off, its end unseen: a drag cannot outlive that.
bool InputFollowsTheTouch() {
    InputManager* input = GameManager::GetInputManager();
    return input && !input->disabled && input->pressed;
}

// The bounds themselves count as inside; without a main camera no point does.
bool InsidePlayArea(Vector2 point) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    Vector3 v = camera->WorldToViewportPoint(Vector3(point.x, point.y, 0));
    return v.x <= ScreenProperties::maxX && v.x >= ScreenProperties::minX && v.y <= ScreenProperties::maxY &&
           v.y >= ScreenProperties::minY;
}

}  // namespace

void AmbrixInput::Start() {
    // Both checks return before the listeners are added, so without a hero or a prefab no touch
    // starts an aim.
    engine::Transform* parent = transform()->parent();
    hero = parent ? parent->GetComponent<FlyLogic>() : nullptr;
    if (!hero) {
        engine::Debug::LogError(ToString() + ": the parent object carries no FlyLogic; there is nothing to aim");
        return;
    }
    if (!markerPrefab) {
        engine::Debug::LogError(ToString() + ": no marker prefab; the hero cannot be aimed");
        return;
    }
    if (NotificationManager* hub = GameManager::GetNotificationManager()) {
        hub->AddListener(Names::TouchBegan, Action::Of(this, &AmbrixInput::OnTouchBegan));
        hub->AddListener(Names::TouchEnded, Action::Of(this, &AmbrixInput::OnTouchEnded));
        hub->AddListener(Names::LevelCompleted, Action::Of(this, &AmbrixInput::OnLevelCompleted));
    }
    marker = engine::Instantiate(markerPrefab.Get(), Vector3::zero, engine::Quaternion::identity);
    marker->SetActive(false);
    engine::GameObject* lineObject = engine::GameObject::Create(std::string(AimLineObjectName));
    aimLine = lineObject->AddComponent<engine::LineRenderer>();
    // As a child of the marker, the line is shown and hidden with it.
    lineObject->transform()->SetParent(marker->transform());
    aimLine->SetWidth(lineStartWidth, lineEndWidth);
    aimLine->material = lineMaterial;
    // Two points: DrawAim puts 0 at the hero and 1 at the target.
    aimLine->SetVertexCount(2);
}

void AmbrixInput::OnTouchBegan(engine::Component*) {
    InputManager* input = GameManager::GetInputManager();
    if (!input || !marker) return;
    Vector2 p = input->touchStart;
    if (!Physics2D::OverlapPoint(p, engine::LayerMask::GetMask({HeroLayerName}))) return;
    dragging = true;
    marker->transform()->SetPosition(Vector3(p.x, p.y, 0));
    aimTarget = p;
    // Shown at the touch only until the first UpdateAim, which hides it while the finger has moved
    // less than kMinDrag.
    ShowMarker(true);
    // A drag ended by clearing the flag may leave its coroutine waiting for the next step;
    // stopping it keeps two loops from driving one marker.
    if (aiming_.IsRunning()) StopCoroutine(aiming_);
    aiming_ = StartCoroutine(ShowNewPosition());
}

engine::Coroutine AmbrixInput::ShowNewPosition() {
    while (dragging) {
        if (!InputFollowsTheTouch()) {
            dragging = false;
            break;
        }
        UpdateAim();
        co_await engine::WaitForFixedUpdate{};
    }
    ShowMarker(false);
}

void AmbrixInput::UpdateAim() {
    // Hidden first, so that each return below without DrawAim leaves no valid target.
    ShowMarker(false);
    InputManager* input = GameManager::GetInputManager();
    if (!input || !hero) return;
    Vector2 finger = input->dragPoint;
    if (Vector2::Distance(input->touchStart, finger) < kMinDrag) return;
    if (!InsidePlayArea(finger)) return;
    int obstacles = input->obstacleMask;
    if (!Physics2D::OverlapCircle(finger, aimClearRadius, obstacles)) {
        DrawAim(finger.x, finger.y);
        return;
    }
    if (freeSpotSteps <= 0) return;
    // Nearest to the finger first: the finger's point itself with the larger radius, then back toward the hero.
    Vector2 from = hero->transform()->position();
    // With 30 steps the ratio runs 30/30, 29/30 and so on down to 1/30: for a hero at x = 0 and a
    // finger at x = 6 the candidates lie at 6, 5.8 and on to 0.2. The hero's own position, ratio
    // 0, is not tried.
    for (float k = freeSpotSteps; k > 0; k -= 1) {
        Vector2 candidate = Vector2::LerpUnclamped(from, finger, k / freeSpotSteps);
        if (!Physics2D::OverlapCircle(candidate, freeSpotRadius, obstacles)) {
            DrawAim(candidate.x, candidate.y);
            return;
        }
    }
}

void AmbrixInput::DrawAim(float x, float y) {
    if (!hero || !hero->vulnerable || !aimLine) return;
    aimTarget = Vector2(x, y);
    Vector3 from = hero->transform()->position();
    Vector3 to(x, y, 0);
    aimLine->SetPosition(0, from);
    aimLine->SetPosition(1, to);
    // With 2 tiles per unit and limits of 20 and 50, a line of 15 units gets 30 tiles, one of 5
    // units is raised to 20 and one of 30 units is held at 50.
    if (lineMaterial)
        lineMaterial->mainTextureScale.x =
            engine::Mathf::Clamp(Vector3::Distance(from, to) * tilesPerUnit, float(minTiling), float(maxTiling));
    ShowMarker(true);
}

void AmbrixInput::OnTouchEnded(engine::Component*) {
    if (!dragging) return;
    dragging = false;
    // A hidden marker means no valid target, so the release does nothing more; the coroutine ends
    // by itself.
    if (!marker || !marker->activeSelf()) return;
    // aimTarget may be a free spot short of the finger, so it is recorded as the end of the touch.
    if (InputManager* input = GameManager::GetInputManager()) input->touchEnd = aimTarget;
    // The hero keeps the target itself: a later touch rewrites the input manager's end point before the jump.
    hero->RequestTeleport(aimTarget);
    hero->PlayReleaseEffect();
    hero->SpawnTeleportEffectCopy();
    ShowMarker(false);
    StopCoroutine(aiming_);
}

// The flag is enough: a later release returns at once and the coroutine hides the marker.
void AmbrixInput::OnLevelCompleted(engine::Component*) { dragging = false; }

void AmbrixInput::StopDragging() { dragging = false; }

void AmbrixInput::ShowMarker(bool shown) {
    if (marker) marker->SetActive(shown);
}

void AmbrixInput::OnDestroy() {
    if (!GameManager::Instance()) return;
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) return;
    // Each action is built from the same object and method as in Start, since no handle was kept.
    hub->RemoveListener(Names::TouchBegan, Action::Of(this, &AmbrixInput::OnTouchBegan));
    hub->RemoveListener(Names::TouchEnded, Action::Of(this, &AmbrixInput::OnTouchEnded));
    hub->RemoveListener(Names::LevelCompleted, Action::Of(this, &AmbrixInput::OnLevelCompleted));
}

void AmbrixInput::Fields(engine::FieldVisitor& f) {
    f("aimClearRadius", aimClearRadius);
    f("freeSpotRadius", freeSpotRadius);
    f("freeSpotSteps", freeSpotSteps);
    f("markerPrefab", markerPrefab);
    f("lineMaterial", lineMaterial);
    f("minTiling", minTiling);
    f("maxTiling", maxTiling);
    f("tilesPerUnit", tilesPerUnit);
    f("lineStartWidth", lineStartWidth);
    f("lineEndWidth", lineEndWidth);
}

void AmbrixInput::Methods(engine::MethodTable<AmbrixInput>& m) { m("StopDragging", &AmbrixInput::StopDragging); }

}  // namespace game
