#pragma once
// A joint held at an anchor point of each body. With autoConfigureConnectedAnchor the connected anchor is
// taken as the point where the own anchor is when the joint is first built after the anchor or the connected
// body was set; it is kept from then on, also while the joint is disabled.
#include "engine/physics/joint2d.hpp"

struct b2Vec2;

namespace engine {

class AnchoredJoint2D : public Joint2D {
public:
    Vector2 anchor() const { return anchor_; }  // in the object's local space
    void SetAnchor(Vector2 anchor);
    // In the connected object's local space, or a world point without a connected body.
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 anchor);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool value);

    void Fields(FieldVisitor& f);

protected:
    // The two anchors in world space, configuring the connected one first when it is to be.
    void WorldAnchors(b2Vec2& own, b2Vec2& other);

private:
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigure_ = true;
    bool configured_ = false;
    Rigidbody2D* configuredFor_ = nullptr;  // compared only, never followed
};

}  // namespace engine
