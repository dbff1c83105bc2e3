/*
 * Finds the graphics under a screen point and returns them topmost first. RaycastGraphics hands
 * each root canvas to RaycastCanvas, which turns the point into one ray, tests the canvas's
 * graphics against it and appends a Hit for those it strikes. The canvases share one hit list, and
 * a Hit carries, beside its result, the keys that DrawnOver compares, so a single sort at the end
 * settles the order both between canvases and inside them.
 */
#include "engine/ui/graphic_raycast.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace engine {
namespace {

struct Hit {
    RaycastResult result;
    bool screenSpace;
    float cameraDepth;
    int sortingOrder;
    float canvasDistance;  // the canvas's nearest hit, so canvases are ordered as wholes
    int canvasIndex;
    int drawIndex;
};

// Whether a drawn before b on screen.
bool DrawnOver(const Hit& a, const Hit& b) {
    if (a.screenSpace != b.screenSpace) return a.screenSpace;
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.canvasDistance != b.canvasDistance) return a.canvasDistance < b.canvasDistance;
    if (a.canvasIndex != b.canvasIndex) return a.canvasIndex > b.canvasIndex;
    return a.drawIndex > b.drawIndex;
}

void RaycastCanvas(Canvas& canvas, int canvasIndex, Vector2 screenPoint, std::vector<Hit>& hits) {
    bool screenSpace = canvas.renderMode == RenderMode::ScreenSpaceOverlay;
    Camera* camera = canvas.eventCamera();
    // Past this line a canvas that is not an overlay has a camera, which the farClipPlane test
    // below relies on.
    if (!screenSpace && (!camera || !camera->pixelRect().Contains(screenPoint))) return;
    Ray ray = RectTransformUtility::ScreenPointToRay(camera, screenPoint);
    std::vector<Graphic*> graphics = canvas.GraphicsInDrawOrder();
    size_t first = hits.size();
    float nearest = Mathf::Infinity;
    for (int i = 0; i < int(graphics.size()); ++i) {
        Graphic* graphic = graphics[i];
        RectTransform* rect = graphic->rectTransform();
        if (!graphic->raycastTarget || !rect) continue;
        // An overlay canvas also accepts a plane behind the ray's start, so an element moved to a
        // negative z can still be hit.
        auto hit = RectTransformUtility::IntersectRectPlane(*rect, ray, screenSpace);
        if (!hit || !rect->rect().Contains(hit->local)) continue;
        if (!screenSpace && hit->distance > camera->farClipPlane) continue;
        if (!graphic->Raycast(screenPoint, camera)) continue;
        RaycastResult result{graphic->gameObject(), graphic, &canvas, camera, hit->world,
                             screenSpace ? 0.0f : hit->distance};
        nearest = std::min(nearest, result.distance);
        hits.push_back({result, screenSpace, camera ? camera->depth : 0.0f, canvas.sortingOrder, 0, canvasIndex, i});
    }
    // Only now is the nearest distance known. With canvas A hit at 5 and 9 and canvas B at 7, A's
    // hits carry 5 and both sort before B's, where plain distances would interleave them.
    for (size_t h = first; h < hits.size(); ++h) hits[h].canvasDistance = nearest;
}

}  // namespace

std::vector<RaycastResult> RaycastGraphics(Vector2 screenPoint) {
    std::vector<Hit> hits;
    std::vector<Canvas*> canvases = World::Current().FindObjectsOfType<Canvas>();
    for (int i = 0; i < int(canvases.size()); ++i)
        if (canvases[i]->isRootCanvas()) RaycastCanvas(*canvases[i], i, screenPoint, hits);
    std::stable_sort(hits.begin(), hits.end(), DrawnOver);
    std::vector<RaycastResult> results;
    for (Hit& h : hits) results.push_back(std::move(h.result));
    return results;
}

}  // namespace engine
