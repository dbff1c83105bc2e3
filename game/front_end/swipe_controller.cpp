/*
 * Moves the content between pages by easing its anchored position towards target, while a touch
 * overrides the easing and places the content from dragStart. The hub's touch events start and end
 * the drag; on release the swipe's length and direction decide page, and target is computed from
 * it. Map centring enters through FollowCentring, which sets page and target itself. The page
 * marks follow the content's actual position, so they can change during a drag too.
 */
#include "game/front_end/swipe_controller.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/mathf.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/menu_logic.hpp"

namespace game {

AMBRIX_COMPONENT(SwipeController);

using Keys = NotificationsKeyProvider;
using Action = NotificationManager::NotificationAction;

void SwipeController::Start() {
    menu = engine::FindObjectOfType<MenuLogic>();
    inputManager = engine::FindObjectOfType<InputManager>();
    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (!rectTransform) return engine::Debug::LogError(ToString() + ": the paged content has no RectTransform");
    origin = rectTransform->anchoredPosition();
    dragStart = origin;
    page = 1;
    SceneManager* scenes = GameManager::GetSceneManager();
    if (scenes && scenes->returnToMap) page = PageForLastLevel();
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!inputManager || !hub) {
        engine::Debug::LogError(MissingInputManagerMessage);
    } else {
        hub->AddListener(Keys::TouchBegan, Action::Of(this, &SwipeController::OnTouchDown));
        hub->AddListener(Keys::TouchEnded, Action::Of(this, &SwipeController::OnTouchUp));
    }
    AimAtPage();
    SetupIndicators();
    SetIndicator(0);
}

int SwipeController::PageForLastLevel() {
    static constexpr int kFirstLevelOfPage[] = {13, 25, 37, 49};  // of pages 2 to 5
    SceneManager* scenes = GameManager::GetSceneManager();
    int level = scenes ? SceneManager::LevelNumberOf(scenes->lastLevelName) : 0;
    // Counts the thresholds reached: level 30 passes 13 and 25, which gives page 3. Without a
    // scene manager the level is 0 and the page 1.
    return 1 + int(std::ranges::count_if(kFirstLevelOfPage, [level](int first) { return level >= first; }));
}

// With origin.x 0 and pageWidth 852, a position of -1000 gives floor(1426 / 852) + 1 = 2, the
// nearest page, since page 2 lies at -852 and page 3 at -1704. Positions far to the right are held
// at page 1.
void SwipeController::FollowCentring(engine::Vector2 position) {
    // The page whose own position is nearest, as the page marks count it.
    page = std::max(1, engine::Mathf::FloorToInt((origin.x + pageWidth * 0.5f - position.x) / pageWidth) + 1);
    target = position;
}

void SwipeController::SetupIndicators() {
    if (!indicatorRoot) return engine::Debug::LogError(ToString() + ": indicatorRoot is missing");
    for (int i = 0; i < kIndicatorRows; ++i)
        for (int column = 0; column < 2; ++column) {
            indicators[i][column] = indicatorRoot->Find(PageIndicatorNames[i][column]);
            if (!indicators[i][column])
                engine::Debug::LogError(ToString() + ": no page mark " + std::string(PageIndicatorNames[i][column]));
        }
}

void SwipeController::SetIndicator(int row) {
    auto show = [](const engine::Ref<engine::Transform>& mark, bool shown) {
        if (mark) mark->gameObject()->SetActive(shown);
    };
    for (auto& marks : indicators) {
        show(marks[0], true);
        show(marks[1], false);
    }
    if (row >= 0 && row < kIndicatorRows) {
        show(indicators[row][0], false);
        show(indicators[row][1], true);
    }
    shownIndicator = row;
}

void SwipeController::Update() {
    if (!rectTransform) return;
    engine::Vector2 a = rectTransform->anchoredPosition();
    if (a != target) {
        engine::Vector2 eased = engine::Vector2::Lerp(a, target, engine::Time::deltaTime * snapSpeed);
        rectTransform->SetAnchoredPosition(eased);
        // Easing alone keeps leaving a remainder, so the last 2 units of x are jumped. The
        // position then equals target and this block rests until one of them changes.
        if (std::abs(eased.x - target.x) < 2) {
            rectTransform->SetAnchoredPosition(target);
            dragStart = target;
            SetIndicator(page - 1);
        }
    }
    if (touching) Drag();
    // With pageWidth 852, an a.x of 1278 gives floor((2470.8 - 1278) / 852) = floor(1.4) = 1, so
    // row 1 is shown. pageWidth must not be 0, as it divides here and in FollowCentring.
    int k = std::min(std::abs(engine::Mathf::FloorToInt((pageWidth * 2.9f - a.x) / pageWidth)), pageCount - 1);
    if (k != shownIndicator) SetIndicator(k);
}

void SwipeController::Drag() {
    InputManager* input = GameManager::GetInputManager();
    if (!input || !rectTransform || input->dragPoint.x == 0) return;
    float dx = input->touchStart.x - input->dragPoint.x;
    // Travel up to 0.05 leaves the level buttons working, so a slightly unsteady tap still counts;
    // dragged limits the call to one per touch.
    if (!dragged && std::abs(dx) > 0.05f) {
        dragged = true;
        if (menu) menu->DisableLevelButtons();
    }
    // Measured from dragStart and not from the last frame, so nothing adds up: a finger 10 units
    // left of its start puts the content 10 * 852 / 40 = 213 left of dragStart.
    rectTransform->SetAnchoredPosition({dragStart.x - dx * pageWidth / kFingerTravelPerPage, dragStart.y});
}

void SwipeController::OnTouchDown(engine::Component*) {
    if (rectTransform) dragStart = rectTransform->anchoredPosition();
    touching = true;
}

void SwipeController::OnTouchUp(engine::Component*) {
    touching = false;
    if (InputManager* input = GameManager::GetInputManager()) {
        // The whole travel must exceed minSwipeDistance and its x part half of that. With 5, a
        // swipe 6 up and 1 left changes no page, though AimAtPage still sends the content to the
        // page's own position. A shorter touch leaves target alone and the content eases back to
        // it.
        if (engine::Vector2::Distance(input->touchStart, input->touchEnd) > minSwipeDistance) {
            if (input->touchStart.x - input->touchEnd.x > minSwipeDistance * 0.5f && page < pageCount) ++page;
            if (input->touchEnd.x - input->touchStart.x > minSwipeDistance * 0.5f && page > 1) --page;
            AimAtPage();
        }
    }
    dragged = false;
    if (menu) menu->EnableLevelButtons();
}

void SwipeController::SavePage() {
    engine::PlayerPrefs::SetInt(std::string(MapPageKey), page);
    engine::PlayerPrefs::Save();
}

void SwipeController::Fields(engine::FieldVisitor& f) {
    f("minSwipeDistance", minSwipeDistance);
    f("snapSpeed", snapSpeed);
    f("pageWidth", pageWidth);
    f("pageCount", pageCount);
    f("indicatorRoot", indicatorRoot);
    f("page", page);
    f("shownIndicator", shownIndicator);
    f("inputManager", inputManager);
    f("rectTransform", rectTransform);
    f("menu", menu);
    f("origin", origin);
    f("target", target);
    f("dragStart", dragStart);
    f("touching", touching);
    f("dragged", dragged);
}

void SwipeController::Methods(engine::MethodTable<SwipeController>& m) {
    m("OnTouchDown", &SwipeController::OnTouchDown);
    m("OnTouchUp", &SwipeController::OnTouchUp);
    m("Drag", &SwipeController::Drag);
    m("SetupIndicators", &SwipeController::SetupIndicators);
    m("SetIndicator", &SwipeController::SetIndicator);
    m("SavePage", &SwipeController::SavePage);
}

}  // namespace game
