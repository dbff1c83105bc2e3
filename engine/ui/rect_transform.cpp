/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle and a local position,
 * and follows moves made through the base Transform. Sync takes such moves in, Drive writes the
 * local position out, and both end in Remember, which stores the state the next Sync compares
 * against. Changes to the shape go through ChangeRect, which runs Sync before and Drive after on
 * the element and the rectangles below it.
 */
#include "engine/ui/rect_transform.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace engine {

AMBRIX_COMPONENT(RectTransform);

namespace {
// The walk stops at a child that is not a RectTransform, because rectangles below it get an empty
// parent rect and so do not depend on this one.
void CollectTree(RectTransform* rt, std::vector<RectTransform*>& out) {
    out.push_back(rt);
    for (Transform* child : rt->children())
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) CollectTree(childRect, out);
}
}  // namespace

Rect RectTransform::ParentRect() const {
    auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect ? parentRect->rect() : Rect();
}

Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    Vector2 at = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return p.position() + Vector2::Scale(p.size(), at);
}

Rect RectTransform::rect() const {
    // For a parent 800 wide, anchors at 0.25 and 0.75 and a size delta of 10 give 400 + 10 = 410;
    // a pivot of 0.5 then puts the left edge at -205.
    Vector2 size = Vector2::Scale(anchorMax_ - anchorMin_, ParentRect().size()) + sizeDelta_;
    return Rect(Vector2(-pivot_.x * size.x, -pivot_.y * size.y), size);
}

void RectTransform::Sync() const {
    if (tracked_ && version() == syncedVersion_) return;
    Vector2 local(localPosition());
    // A new parent with an unchanged local xy means the element was moved over keeping its local
    // position, so the anchored position wins and the element is placed again under the new
    // parent.
    if (tracked_ && parent() != syncedParent_ && local == syncedLocal_) {
        const_cast<RectTransform*>(this)->Drive();
        return;
    }
    if (!tracked_ || local != syncedLocal_) anchoredPosition_ = local - AnchorReference();
    Remember();
}

void RectTransform::Remember() const {
    tracked_ = true;
    syncedVersion_ = version();
    syncedParent_ = parent();
    syncedLocal_ = Vector2(localPosition());
}

void RectTransform::Drive() {
    Vector2 at = AnchorReference() + anchoredPosition_;
    // Remember has to follow this write, or the next Sync would take it for an outside move.
    SetLocalPosition(Vector3(at.x, at.y, localPosition().z));
    Remember();
}

template <class F>
void RectTransform::ChangeRect(F&& change) {
    std::vector<RectTransform*> tree;
    CollectTree(this, tree);
    // Outside moves must be folded in while the old rect still holds; after the change they would
    // be measured from the wrong anchor.
    for (RectTransform* rt : tree) rt->Sync();
    change();
    for (RectTransform* rt : tree) rt->Drive();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Sync();
    anchoredPosition_ = v;
    Drive();
}

void RectTransform::ForceUpdateRectTransforms() {
    ChangeRect([] {});
}

void RectTransform::SetAnchorMin(Vector2 v) { ChangeRect([&] { anchorMin_ = v; }); }
void RectTransform::SetAnchorMax(Vector2 v) { ChangeRect([&] { anchorMax_ = v; }); }
void RectTransform::SetPivot(Vector2 v) { ChangeRect([&] { pivot_ = v; }); }
void RectTransform::SetSizeDelta(Vector2 v) { ChangeRect([&] { sizeDelta_ = v; }); }

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    Matrix4x4 toWorld = localToWorldMatrix();
    for (Vector3& c : corners) c = toWorld.MultiplyPoint3x4(c);
    return corners;
}

void RectTransform::Fields(FieldVisitor& f) {
    ChangeRect([&] {
        f("anchorMin", anchorMin_);
        f("anchorMax", anchorMax_);
        f("pivot", pivot_);
        f("sizeDelta", sizeDelta_);
        f("anchoredPosition", anchoredPosition_);
    });
}

}  // namespace engine
