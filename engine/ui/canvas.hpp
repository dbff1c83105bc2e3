#pragma once
// The root of a tree of interface elements. A screen-space canvas covers the screen, its units scaled from a
// reference resolution; a world-space canvas is a rectangle placed in the scene, seen through a camera.
#include <span>
#include <vector>

#include "engine/core/field_visitor.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/script.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Camera;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };  // the values data files name
inline constexpr EnumName kRenderModeNames[] = {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 2}};
inline std::span<const EnumName> EnumNames(RenderMode) { return kRenderModeNames; }

class Canvas : public Script {
public:
    using RequiredComponents = Requires<RectTransform>;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;              // among root canvases of the same mode: higher is drawn over lower
    Vector2 referenceResolution;       // screen space: the screen size the layout was made for; zero = pixels
    float matchWidthOrHeight = 0;      // 0 scales with the width, 1 with the height, between blends them
    Ref<Camera> worldCamera;           // world space: the camera it is seen and touched through (else the main)

    RectTransform* rectTransform() const { return static_cast<RectTransform*>(transform()); }
    // The outermost canvas above this one (itself when none): it decides mode, camera and order.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // Screen pixels per canvas unit of a screen-space canvas; 1 in world space.
    float scaleFactor() const;
    // The camera pointer hits on this canvas are worked through; null in screen space.
    Camera* eventCamera() const;
    // The enabled graphics of this canvas's tree in drawing order (later ones over earlier ones), skipping
    // inactive objects and those below a switched-off canvas.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // A screen-space root canvas takes the screen's size, centre and scale.
    void FitToScreen();
    void OnEnable() override;
    void Update() override { FitToScreen(); }

    void Fields(FieldVisitor& f);

private:
    // What the last fit that changed nothing read. The fit is redone when any of it differs: every move,
    // resize or reparenting of the canvas or an ancestor bumps the transform's version.
    struct FitInputs {
        const Transform* transform = nullptr;
        unsigned long version = 0;
        int screenWidth = 0;
        int screenHeight = 0;
        float referenceWidth = 0;
        float referenceHeight = 0;
        float matchWidthOrHeight = 0;
        bool operator==(const FitInputs&) const = default;
    };
    FitInputs CurrentFitInputs() const;
    FitInputs fitted_;
};

}  // namespace engine
