/*
 * Checks how the map's pages are chosen, dragged and snapped, and how scrolling and touches are
 * held back around them. Touches are played by writing points into the input manager and
 * broadcasting TouchBegan or TouchEnded; a drag in between is picked up by the next frame. On
 * release the swipe controller picks a page, and later frames ease the content to it while the
 * page marks follow the position. The last tests cover two helpers: one stops scrolling during
 * multi-touch, the other lets touches pass through an element.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/graphic_raycast.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/menu_logic.hpp"
#include "game/front_end/scroll_disabler.hpp"
#include "game/front_end/swipe_controller.hpp"
#include "game/front_end/ui_ignore_input.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using game::GameManager;
using game::SwipeController;
using Keys = game::NotificationsKeyProvider;
using engine::Vector2;

namespace {

constexpr float kPage = 852;
constexpr float kOrigin = 2.4f * kPage;  // page 1, where the indicator rule shows the first mark

class SwipeTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        hub = game_test::MakeHub(world);
        // The hub's managers need to have started before they are fetched and before a map listens
        // to them.
        world.Run(2, 0.02f);
        input = GameManager::GetInputManager();
        scenes = GameManager::GetSceneManager();
    }

    // The menu with two unlocked level buttons, the paged content and its ten page marks.
    SwipeController* MakeMap(float snapSpeed = 50) {
        menu = engine::GameObject::Create("Menu")->AddComponent<game::MenuLogic>();
        for (const char* name : {"Level1", "Level2"})
            menu->levelButtons.push_back(engine::GameObject::Create(name)->AddComponent<engine::Button>());
        auto* marks = engine::GameObject::Create("Marks");
        // Each inner list is one row of the indicator, and all marks share one parent, under which
        // the controller finds them by name.
        for (auto& row : SwipeController::PageIndicatorNames)
            for (auto name : row) engine::GameObject::Create(std::string(name))->transform()->SetParent(marks->transform(), false);
        auto* content = engine::GameObject::Create("Content")->AddComponent<engine::RectTransform>();
        // The 30 is there to be removed: the snap has to bring y to 0.
        content->SetAnchoredPosition({kOrigin, 30});
        auto* swipe = content->gameObject()->AddComponent<SwipeController>();
        swipe->indicatorRoot = marks->transform();
        // At 50 the tests expect the content on its page within a few frames; a test that wants to
        // see the easing passes 1.
        swipe->snapSpeed = snapSpeed;
        world.Run(2, 0.02f);
        return swipe;
    }
    float X(SwipeController* s) const { return s->rectTransform->anchoredPosition().x; }
    // Later pages lie at smaller x. Page 1 is at 2044.8, page 2 at 1192.8 and page 3 at 340.8.
    float PageX(int page) const { return kOrigin - kPage * float(page - 1); }
    bool ButtonsInteractable() const {
        return menu->levelButtons[0]->interactable() && menu->levelButtons[1]->interactable();
    }
    // The second mark of a row is the one for the current page. The result is that row, counted
    // from 0, or -1 when no row shows it. The sum over both columns checks that the number of
    // visible marks equals the number of rows.
    int CurrentMark(SwipeController* s) const {
        int current = -1, shown = 0;
        for (int i = 0; i < SwipeController::kIndicatorRows; ++i) {
            shown += s->indicators[i][0]->gameObject()->activeSelf() + s->indicators[i][1]->gameObject()->activeSelf();
            if (s->indicators[i][1]->gameObject()->activeSelf()) current = i;
        }
        EXPECT_EQ(shown, SwipeController::kIndicatorRows) << "one mark per row";
        return current;
    }

    void TouchDown(Vector2 at) {
        // Start and drag point begin equal, so a frame right after the touch sees no travel. Both
        // are written before the broadcast because the listeners read them from the input manager.
        input->touchStart = at;
        input->dragPoint = at;
        GameManager::GetNotificationManager()->Broadcast(Keys::TouchBegan, input);
    }
    // Sends no notification: the controller reads the drag point during the frame.
    void DragTo(Vector2 at) {
        input->dragPoint = at;
        world.Step(0.02f);
    }
    void TouchUp(Vector2 at) {
        input->touchEnd = at;
        GameManager::GetNotificationManager()->Broadcast(Keys::TouchEnded, input);
    }
    // No frame runs between touch and release, so the two end points alone decide the page. The
    // three frames afterwards are for the snap.
    void Swipe(Vector2 from, Vector2 to) {
        TouchDown(from);
        TouchUp(to);
        world.Run(3, 0.02f);
    }

    engine::GameObject* hub = nullptr;
    game::InputManager* input = nullptr;
    game::SceneManager* scenes = nullptr;
    game::MenuLogic* menu = nullptr;
};

TEST_F(SwipeTest, TheMapOpensOnThePageOfTheLevelPlayedLast) {
    const std::pair<const char*, int> cases[] = {{"Level1", 1},  {"Level12", 1}, {"Level13", 2}, {"Level24", 2},
                                                 {"Level25", 3}, {"Level36", 3}, {"Level37", 4}, {"Level48", 4},
                                                 {"Level49", 5}, {"Level60", 5}, {"Menu", 1}};
    // Without this flag the map opens on page 1 whatever level was last, as the end of the test
    // shows.
    scenes->returnToMap = true;
    // Twelve levels share a page: (12 - 1) / 12 + 1 = 1 and (13 - 1) / 12 + 1 = 2 in whole
    // numbers. A scene that is not a level gives page 1.
    for (auto [scene, page] : cases) {
        scenes->lastLevelName = scene;
        EXPECT_EQ(SwipeController::PageForLastLevel(), page) << scene;
    }
    scenes->lastLevelName = "Level30";
    SwipeController* swipe = MakeMap();
    EXPECT_EQ(swipe->page, 3);
    EXPECT_FLOAT_EQ(X(swipe), PageX(3));
    EXPECT_EQ(swipe->rectTransform->anchoredPosition().y, 0) << "the snap brings y to 0";
    // Marks count from 0, so page 3 is row 2.
    EXPECT_EQ(CurrentMark(swipe), 2);

    scenes->returnToMap = false;
    EXPECT_EQ(MakeMap()->page, 1) << "opened from the front screen";
}

// The centring places the content anywhere: the page nearest to that place is current, the snap keeps the
// content there, and swipes page on from it.
TEST_F(SwipeTest, ThePagingHoldsTheContentWhereTheCentringPutsIt) {
    SwipeController* swipe = MakeMap();
    // Each offset is below half a page, 426, so the named page stays the nearest; 420 comes close
    // to that limit. The first page also holds content pushed 300 beyond it.
    const std::pair<float, int> cases[] = {{PageX(3) - 300, 3}, {PageX(2) + 400, 2}, {PageX(1) + 300, 1}, {PageX(4) - 420, 4}};
    for (auto [x, page] : cases) {
        swipe->FollowCentring({x, -140});
        EXPECT_EQ(swipe->page, page) << x;
        // Ten frames are ample for a snap, so content that has not moved shows that the centred
        // place became the target.
        world.Run(10, 0.02f);
        EXPECT_EQ(swipe->rectTransform->anchoredPosition(), Vector2(x, -140)) << x;
        EXPECT_EQ(CurrentMark(swipe), page - 1) << x;
    }
    swipe->FollowCentring({PageX(3) - 300, -140});
    // The swipe drops the centring offset: the content lands exactly on page 4, not 300 to the
    // side of it.
    Swipe({0, 0}, {-10, 0});
    EXPECT_EQ(swipe->page, 4);
    EXPECT_FLOAT_EQ(X(swipe), PageX(4));
}

TEST_F(SwipeTest, ASwipeOfMoreThanTheDistanceTurnsOnePageAcross) {
    struct Case {
        int startPage;
        Vector2 from, to;
        int page;
    };
    // Page 5 is reachable by opening the map after level 49 or later, though swiping forward ends
    // at page 4. That is why a forward swipe on 5 must not pull the page back.
    const Case cases[] = {
        {1, {0, 0}, {-5, 0}, 1},      // 5 units is not more than the distance
        {1, {0, 0}, {-5.5f, 0}, 2},   // towards smaller x: the next page
        {2, {0, 0}, {6, 0}, 1},       // towards larger x: the page before
        {1, {0, 0}, {6, 0}, 1},       // no page before the first
        {1, {0, 0}, {-2.5f, 5.5f}, 1},  // far enough, but only 2.5 sideways
        {4, {0, 0}, {-6, 0}, 4},      // no page after pageCount
        {5, {0, 0}, {-6, 0}, 5},      // page 5 stays above pageCount 4
        {5, {0, 0}, {6, 0}, 4},
    };
    SwipeController* swipe = MakeMap();
    for (const Case& c : cases) {
        // Sets the page number without moving the content, so the target is compared and not the
        // position.
        swipe->page = c.startPage;
        Swipe(c.from, c.to);
        EXPECT_EQ(swipe->page, c.page) << c.startPage << " " << c.to.x << "," << c.to.y;
        EXPECT_FLOAT_EQ(swipe->target.x, PageX(c.page));
    }
    swipe->page = 1;
    // Here the position and the mark are checked too, after the frames that Swipe runs.
    Swipe({0, 0}, {-6, 0});
    EXPECT_FLOAT_EQ(X(swipe), PageX(2));
    EXPECT_EQ(CurrentMark(swipe), 1);
}

TEST_F(SwipeTest, TheContentFollowsTheFingerAndTheButtonsRestWhileItDrags) {
    // A slow snap, so that the way back is spread over many frames and can be observed.
    SwipeController* swipe = MakeMap(1);
    TouchDown({8, 3});
    // The travel is 0.046875, a fraction a float holds exactly, which keeps it clearly below 0.05.
    DragTo({8.046875f, 3});
    EXPECT_TRUE(ButtonsInteractable()) << "less than 0.05 units is a tap";
    DragTo({6, 3});
    EXPECT_FALSE(ButtonsInteractable());
    // 2 units of 40 move the content by 852 / 20 = 42.6.
    EXPECT_NEAR(X(swipe), kOrigin - 2 * kPage / 40, 1e-3f) << "40 units of finger travel make one page";
    TouchUp({6, 3});
    // The buttons come back with the release itself, before another frame runs.
    EXPECT_TRUE(ButtonsInteractable());
    EXPECT_EQ(swipe->page, 1) << "2 units do not turn the page";

    world.Step(0.02f);
    float easing = X(swipe);
    EXPECT_GT(easing, kOrigin - 2 * kPage / 40);
    EXPECT_LT(easing, kOrigin) << "the release eases back, it does not jump";
    world.Run(300, 0.02f);
    EXPECT_FLOAT_EQ(X(swipe), kOrigin);
    EXPECT_EQ(CurrentMark(swipe), 0);
}

TEST_F(SwipeTest, TheMarksFollowThePositionAndAnOutOfTableRowShowsNoCurrentMark) {
    SwipeController* swipe = MakeMap();
    // Rows 5 and -1 lie outside the table. They light no current mark, yet CurrentMark still
    // expects one visible mark per row.
    const std::pair<int, int> rows[] = {{0, 0}, {4, 4}, {2, 2}, {5, -1}, {-1, -1}};
    for (auto [row, current] : rows) {
        swipe->SetIndicator(row);
        EXPECT_EQ(CurrentMark(swipe), current) << row;
    }
    // Dragged a whole page across, the mark of the page under the view shows before the release.
    TouchDown({0, 0});
    // 40 units are a full page, so the content stands at page 2, which is row 1.
    DragTo({-40, 0});
    DragTo({-40, 0});  // the marks read the position the frame began with
    EXPECT_EQ(CurrentMark(swipe), 1);
}

TEST_F(SwipeTest, SavingThePageStoresIt) {
    SwipeController* swipe = MakeMap();
    // Changed by hand after opening, so the stored 3 has to come from SavePage.
    swipe->page = 3;
    swipe->SavePage();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(SwipeController::MapPageKey)), 3);
}

TEST(SwipeWithoutInput, WithoutAnInputManagerItLogsAndStillSnaps) {
    // An error is expected here, so it is kept off the console. The setting is shared by the whole
    // process and must be switched on again at the end.
    engine::Debug::SetStderrEnabled(false);
    engine::LogCapture log;
    // No hub is made in this world, so there is no input manager to find.
    engine::World world;
    auto* content = engine::GameObject::Create("Content")->AddComponent<engine::RectTransform>();
    content->SetAnchoredPosition({100, 30});
    auto* swipe = content->gameObject()->AddComponent<SwipeController>();
    swipe->snapSpeed = 50;
    world.Run(2, 0.02f);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, SwipeController::MissingInputManagerMessage));
    // The place where the content starts serves as page 1: x stays at 100 and only y is snapped to
    // 0.
    EXPECT_EQ(content->anchoredPosition(), Vector2(100, 0));
    engine::Debug::SetStderrEnabled(true);
}

TEST_F(SwipeTest, ScrollingStopsWhileSeveralFingersTouchAndComesBackAfter) {
    auto* scroll = engine::GameObject::Create("Map")->AddComponent<engine::ScrollRect>();
    // The axes differ on purpose: switching both on after the touch would be noticed, since
    // vertical has to stay off.
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->gameObject()->AddComponent<game::ScrollDisabler>();
    world.Step(0.02f);
    auto* hubManager = GameManager::GetNotificationManager();
    hubManager->Broadcast(Keys::MultiTouch, input);
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_FALSE(scroll->vertical);
    // The same scroll state must return at once; no frame runs between the broadcasts and the
    // checks.
    hubManager->Broadcast(Keys::TouchEnded, input);
    EXPECT_TRUE(scroll->horizontal);
    EXPECT_FALSE(scroll->vertical) << "the axes come back as they were";
}

class IgnoreInputTest : public test::UITest {};

TEST_F(IgnoreInputTest, AnElementThatIgnoresInputLetsTouchesThroughToWhatLiesBelow) {
    // All three rectangles contain the point (50, 50). Later siblings lie above earlier ones and a
    // child above its parent, so coverChild is hit first.
    Add("below", canvas->transform(), {0, 0, 200, 200});
    engine::Graphic* cover = Add("cover", canvas->transform(), {0, 0, 200, 200});
    Add("coverChild", cover->transform(), {0, 0, 100, 100});
    auto topmost = [] {
        auto hits = engine::RaycastGraphics({50, 50});
        return hits.empty() ? std::string("none") : hits.front().gameObject->name;
    };
    EXPECT_EQ(topmost(), "coverChild");
    // Added to the cover alone, yet it has to take the child out of the hits as well, leaving just
    // the element below.
    cover->gameObject()->AddComponent<game::UIIgnoreInput>();
    EXPECT_EQ(topmost(), "below");
    EXPECT_EQ(engine::RaycastGraphics({50, 50}).size(), 1u) << "neither the element nor its children take it";
}

}  // namespace
