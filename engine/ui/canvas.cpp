/*
 * Works out the scale and rectangle of a canvas and lists the graphics under it. Scale and event
 * camera are taken from the root canvas, found by walking up the parents, so nested canvases
 * follow it. FitToScreen runs on enabling and on each update, and touches the transform only when
 * its inputs differ from those of the last settled fit.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

// Laid out before the scripts' updates read it.
AMBRIX_COMPONENT(Canvas, -1100);

namespace {
// Adds an object's graphics before those of its children, so children draw over their parent and
// later siblings over earlier ones. An inactive object or a disabled canvas drops its whole
// subtree, a disabled graphic only itself.
void CollectGraphics(const Transform* t, std::vector<Graphic*>& out) {
    const GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    if (auto* canvas = go->GetComponent<Canvas>(); canvas && !canvas->enabled()) return;
    for (Graphic* g : go->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (const Transform* child : t->children()) CollectGraphics(child, out);
}
}  // namespace

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk does not stop at the first canvas found, so the last one met, the outermost, wins.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode != RenderMode::WorldSpace) return nullptr;
    return root->worldCamera ? root->worldCamera.Get() : Camera::main();
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> graphics;
    // CollectGraphics checks activeSelf from this object down, so the objects above are covered by
    // this one test.
    if (gameObject()->activeInHierarchy()) CollectGraphics(transform(), graphics);
    return graphics;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1;
    Vector2 reference = root->referenceResolution;
    if (reference.x <= 0 || reference.y <= 0 || Screen::width <= 0 || Screen::height <= 0) return 1;
    // Blending logarithms treats doubling and halving alike: with a width ratio of 2, a height
    // ratio of 0.5 and a match of 0.5, the logs 1 and -1 average to 0 and the scale is 1, where a
    // plain average would give 1.25.
    float logWidth = std::log2(float(Screen::width) / reference.x);
    float logHeight = std::log2(float(Screen::height) / reference.y);
    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(root->matchWidthOrHeight)));
}

Canvas::FitInputs Canvas::CurrentFitInputs() const {
    return {transform(),          transform()->version(),  Screen::width,     Screen::height,
            referenceResolution.x, referenceResolution.y, matchWidthOrHeight};
}

void Canvas::FitToScreen() {
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return;
    FitInputs inputs = CurrentFitInputs();
    if (fitted_ == inputs) return;
    RectTransform* rt = rectTransform();
    float scale = scaleFactor();
    Vector2 screen{float(Screen::width), float(Screen::height)};
    // Each value is set only when it differs, because a change bumps the version and would keep
    // the check at the end from ever storing the inputs.
    if (rt->anchorMin() != Vector2::zero) rt->SetAnchorMin(Vector2::zero);
    if (rt->anchorMax() != Vector2::zero) rt->SetAnchorMax(Vector2::zero);
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot(Vector2(0.5f, 0.5f));
    if (rt->sizeDelta() != screen / scale) rt->SetSizeDelta(screen / scale);
    // Placed in world terms, so a canvas kept under some other object still covers the screen.
    Vector3 centre(screen.x / 2, screen.y / 2, 0);
    if (rt->position() != centre) rt->SetPosition(centre);
    if (rt->rotation() != Quaternion::identity) rt->SetRotation(Quaternion::identity);
    // Divides out the scale of the parents: for a scale of 1 under a parent scaled by 2, the local
    // scale is 0.5.
    Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one;
    Vector3 localScale(scale / parentScale.x, scale / parentScale.y, scale / parentScale.z);
    if (rt->localScale() != localScale) rt->SetLocalScale(localScale);
    // Kept only once a fit found nothing to change, so a fit skipped for the same inputs is one that would
    // have changed nothing.
    if (rt->version() == inputs.version) fitted_ = inputs;
}

void Canvas::OnEnable() {
    FitToScreen();
    rectTransform()->ForceUpdateRectTransforms();
}

void Canvas::Fields(FieldVisitor& f) {
    f("renderMode", renderMode);
    f("sortingOrder", sortingOrder);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("worldCamera", worldCamera);
}

}  // namespace engine
