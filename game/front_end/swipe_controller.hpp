#pragma once
// Pages the level map's content sideways by swipes, snapping to pages pageWidth apart, keeps the main menu's
// level buttons from taking the touch while a drag is under way, and shows which page is current with a row of
// indicator marks under indicatorRoot (an idle and a current mark per page index, named by PageIndicatorNames).
#include <array>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/vector2.hpp"

namespace engine {
class FieldVisitor;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class InputManager;
class MenuLogic;

class SwipeController : public engine::Script {
public:
    static constexpr int kIndicatorRows = 5;
    // Row i: the idle mark and the current mark of page index i.
    static constexpr std::array<std::array<std::string_view, 2>, kIndicatorRows> PageIndicatorNames = {{
        {"Page1", "Page1Current"},
        {"Page2", "Page2Current"},
        {"Page3", "Page3Current"},
        {"Page4", "Page4Current"},
        {"Page5", "Page5Current"},
    }};
    static constexpr std::string_view MissingInputManagerMessage =
        "SwipeController: no InputManager in the scene; the map does not page";
    static constexpr std::string_view MapPageKey = "map_page";
    static constexpr float kFingerTravelPerPage = 40;  // world units of finger travel that move one page width

    float minSwipeDistance = 5.0f;  // world units a touch must travel to change the page
    float snapSpeed = 1.0f;         // multiplies deltaTime in the snap easing
    float pageWidth = 852.0f;       // anchored x distance between two pages
    int pageCount = 4;              // highest page a swipe can reach
    engine::Ref<engine::Transform> indicatorRoot;
    std::array<std::array<engine::Ref<engine::Transform>, 2>, kIndicatorRows> indicators;  // built at start
    int page = 1;                   // counted from 1
    int shownIndicator = 0;         // the row shown as current
    engine::Ref<InputManager> inputManager;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<MenuLogic> menu;
    engine::Vector2 origin;         // anchored position of page 1
    engine::Vector2 target;         // anchored position of the current page
    engine::Vector2 dragStart;      // anchored position when the current touch began
    bool touching = false;
    bool dragged = false;           // this drag has disabled the level buttons

    void Start() override;
    void Update() override;
    void OnTouchDown(engine::Component* sender);
    void OnTouchUp(engine::Component* sender);
    void Drag();
    void SetupIndicators();
    // A row outside the table leaves every mark idle.
    void SetIndicator(int row);
    // The page of the level the player came back from: twelve levels a page, the fifth from level 49 on.
    static int PageForLastLevel();
    // The map centring puts the content at this anchored position: the page showing it becomes the current
    // page, and the snap holds the content there instead of pulling it to that page's own position.
    void FollowCentring(engine::Vector2 position);
    void SavePage();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<SwipeController>& m);

private:
    void AimAtPage() { target = {origin.x - pageWidth * float(page - 1), 0}; }
};

}  // namespace game
