#pragma once
// What a collision message tells a script. The pointers are valid during the call only: keep a Ref for later.
#include <vector>

#include "engine/core/vector2.hpp"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vector2 point;                        // world position, m
    Vector2 normal;                       // unit, pointing from the other collider towards this one
    float separation = 0;                 // m, negative while the shapes overlap
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the collider of the object that gets the message
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the collider of the object that gets the message
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body; null for a static collider
    Rigidbody2D* otherRigidbody = nullptr;
    GameObject* gameObject = nullptr;     // the other collider's object
    Transform* transform = nullptr;       // and its transform
    std::vector<ContactPoint2D> contacts;  // empty in OnCollisionExit2D
    Vector2 relativeVelocity;             // m/s: the other body's velocity minus this one's, as the step began
};

}  // namespace engine
