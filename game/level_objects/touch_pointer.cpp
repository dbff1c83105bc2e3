/*
 * Moves a marker to the input manager's drag point and picks its sprite by a physics test at that
 * point. Start caches the mask and the renderer, hides the marker and subscribes; the two
 * notifications then switch the visible flag, which decides whether Update does any work.
 */
#include "game/level_objects/touch_pointer.hpp"

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics2d.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(TouchPointer);

using Keys = NotificationsKeyProvider;
using Action = NotificationManager::NotificationAction;

void TouchPointer::Start() {
    NotificationManager* hub = GameManager::GetNotificationManager();
    InputManager* input = GameManager::GetInputManager();
    if (!hub || !input) {
        engine::Debug::LogError("No hub object: the touch pointer stays hidden, " + ToString());
        return;
    }
    pointMask = input->obstacleMask;
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) {
        engine::Debug::LogError("The touch pointer has no SpriteRenderer to show: " + ToString());
        return;
    }
    // Hidden before the subscriptions are made, so the first touch message finds the marker in a
    // known state.
    spriteRenderer->SetEnabled(false);
    hub->AddListener(Keys::HeroTouched, Action::Of(this, &TouchPointer::Show));
    hub->AddListener(Keys::HeroReleased, Action::Of(this, &TouchPointer::Hide));
}

void TouchPointer::Update() {
    // Spares the physics query while the marker is hidden.
    if (!visible) return;
    InputManager* input = GameManager::GetInputManager();
    if (!input) return;
    engine::Vector2 point = input->dragPoint;
    // The drag point has two coordinates, so the marker keeps its own z and with it its depth in
    // the scene.
    transform()->SetPosition({point.x, point.y, transform()->position().z});
    bool blocked = engine::Physics2D::OverlapPoint(point, pointMask) != nullptr;
    if (spriteRenderer) spriteRenderer->sprite = blocked ? blockedSprite : freeSprite;
}

// Changes the flag and the renderer but not the place: position and sprite are those of the last
// visible Update until the next one runs.
void TouchPointer::Show(engine::Component*) {
    visible = true;
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
}

void TouchPointer::Hide(engine::Component*) {
    visible = false;
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
}

void TouchPointer::Fields(engine::FieldVisitor& f) {
    f("freeSprite", freeSprite);
    f("blockedSprite", blockedSprite);
    f("visible", visible);
    f("pointMask", pointMask);
}

}  // namespace game
