/*
 * Stores a joint's two anchors and turns them into world points. The setters rebuild the joint,
 * and WorldAnchors works out the connected anchor when it is still due.
 */
#include "engine/physics/anchored_joint2d.hpp"

#include "engine/core/registry.hpp"
#include "engine/physics/box2d_bridge.hpp"

namespace engine {

AMBRIX_COMPONENT(AnchoredJoint2D);

void AnchoredJoint2D::Fields(FieldVisitor& f) {
    Joint2D::Fields(f);
    f("anchor", anchor_);
    f("connectedAnchor", connectedAnchor_);
    f("autoConfigureConnectedAnchor", autoConfigure_);
}

void AnchoredJoint2D::SetAnchor(Vector2 anchor) {
    anchor_ = anchor;
    configured_ = false;
    Rebuild();
}

void AnchoredJoint2D::SetConnectedAnchor(Vector2 anchor) {
    connectedAnchor_ = anchor;
    // Keeps WorldAnchors from replacing the anchor just given.
    autoConfigure_ = false;
    Rebuild();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigure_ = value;
    configured_ = false;
    Rebuild();
}

void AnchoredJoint2D::WorldAnchors(b2Vec2& own, b2Vec2& other) {
    Vector3 at = transform()->TransformPoint(Vector3(anchor_.x, anchor_.y, 0));
    own = b2Vec2(at.x, at.y);
    Rigidbody2D* connected = connectedBody();
    // Runs once per connected body. An own anchor at world (3, 2) and an unturned, unscaled body
    // at (1, 2) store (2, 0); later calls reuse that, so the points may drift apart.
    if (autoConfigure_ && (!configured_ || configuredFor_ != connected)) {
        Vector3 local = connected ? connected->transform()->InverseTransformPoint(at) : at;
        connectedAnchor_ = Vector2(local.x, local.y);
        configured_ = true;
        configuredFor_ = connected;
    }
    Vector3 point(connectedAnchor_.x, connectedAnchor_.y, 0);
    if (connected) point = connected->transform()->TransformPoint(point);
    other = b2Vec2(point.x, point.y);
}

}  // namespace engine
