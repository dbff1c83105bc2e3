/*
 * Loads a canvas from a scene file and works it with touches, to check that fields, references
 * between objects and the wiring of events arrive intact. Load builds the document and runs one
 * frame, so layout is ready before positions are read or touches played. Two tests also save the
 * scene, destroy it and load the saved document, then repeat such checks on the new objects.
 * Screen pixels are twice the canvas units, which matters for each tap and drag distance here.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_reader.hpp"
#include "engine/scene/scene_writer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/engine/ui/call_probe.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

// The macro has to be a string literal, as it's joined with the folder name at compile time.
const DataFolder kFixtures(AMBRIX_TEST_FIXTURES "/ui");

// The fixture canvas on the 800x600 test screen: its 400x300 reference layout is drawn twice as large.
class UISceneTest : public ::testing::Test {
protected:
    UISceneTest() {
        Screen::width = 800;
        Screen::height = 600;
        InstallInput(world, input);
    }
    ~UISceneTest() override {
        Screen::width = 1280;
        Screen::height = 720;
        Input::Reset();
    }

    // Takes a document rather than a file name, so a test can load a saved scene or an edited one
    // just like the fixture.
    std::vector<GameObject*> Load(const nlohmann::json& document) {
        auto roots = SceneReader(kFixtures, "canvas.json").Build(document);
        world.Step(0.02f);
        return roots;
    }
    void Tap(Vector2 at) {
        input.Press(0, at);
        world.Step(0.02f);
        input.Release(0);
        world.Step(0.02f);
    }
    // Looked up afresh on each call, because a reload replaces the objects and a kept pointer
    // would refer to a destroyed one.
    static test::CallProbe* Menu() { return GameObject::Find("Menu")->GetComponent<test::CallProbe>(); }
    static Button* Play() { return GameObject::Find("PlayButton")->GetComponent<Button>(); }

    // Declared first, so the capture starts before the world is built and ends after it's gone.
    // The input too must outlive the world that polls it.
    LogCapture log;
    ScriptedInput input;
    World world;
};

}  // namespace

TEST_F(UISceneTest, ButtonWiredInTheSceneFileCallsItsMethodOnClick) {
    Load(kFixtures.ReadJson("canvas.json", kSceneFormat));
    // Stops here when loading complained, showing the first message, since the checks below would
    // only fail in less helpful ways.
    ASSERT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0)
        << (log.entries().empty() ? "" : log.entries()[0].message);

    auto corners = static_cast<RectTransform*>(Play()->transform())->GetWorldCorners();
    // The right edge is 800 - 10 * 2 = 780 and the bottom edge 10 * 2 = 20, so the button measures
    // 200x80 pixels, or 100x40 units.
    EXPECT_EQ(Vector2(corners[0]), Vector2(580, 20)) << "bottom-right corner, 10 units in, at twice the size";
    EXPECT_EQ(Vector2(corners[2]), Vector2(780, 100));

    Tap({700, 60});
    EXPECT_EQ(Menu()->calls, (std::vector<std::string>{"Add 5"})) << "the second call is switched off";

    // The call at index 1 was loaded switched off; now one click runs both calls, in file order.
    Play()->onClick.SetPersistentListenerState(1, CallState::On);
    Tap({700, 60});
    EXPECT_EQ(Menu()->calls, (std::vector<std::string>{"Add 5", "Add 5", "Poke"}));

    Tap({100, 60});
    EXPECT_EQ(Menu()->calls.size(), 3u) << "beside the button";
}

TEST_F(UISceneTest, ElementFieldsLoadAndSurviveASaveAndReload) {
    Load(kFixtures.ReadJson("canvas.json", kSceneFormat));
    nlohmann::json saved = SaveScene(world, world.activeScene());
    // The first scene has to go before the reload, or the lookups by name could find its objects
    // instead of the new ones.
    world.DestroyScene(world.activeScene());
    Load(saved);
    ASSERT_EQ(log.Count(LogType::Error), 0) << (log.entries().empty() ? "" : log.entries()[0].message);

    auto* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, Vector2(400, 300));
    EXPECT_EQ(canvas->sortingOrder, 1);
    EXPECT_EQ(EventSystem::current()->pixelDragThreshold, 8);

    Button* play = Play();
    EXPECT_EQ(play->colors.pressedColor, Color(0.5f, 0.5f, 0.5f, 1));
    // The count takes in the call that is switched off, so saving must not drop it.
    ASSERT_EQ(play->onClick.GetPersistentEventCount(), 2);
    // The reference has to lead to the reloaded probe, not merely to some object that isn't null.
    EXPECT_EQ(play->onClick.GetPersistentTarget(0), Menu());
    EXPECT_EQ(play->onClick.GetPersistentMethodName(1), "Poke");
    auto* image = play->GetComponent<Image>();
    EXPECT_EQ(image->type, Image::Type::Sliced);
    EXPECT_EQ(play->targetGraphic.Get(), image);
    EXPECT_EQ(static_cast<RectTransform*>(play->transform())->anchoredPosition(), Vector2(-10, 10));

    auto* toggle = GameObject::Find("SoundToggle")->GetComponent<Toggle>();
    EXPECT_EQ(toggle->graphic->gameObject()->name, "Check");
    Tap({40, 540});
    EXPECT_FALSE(toggle->isOn());
    // The probe is new after the reload, so its list starts empty and holds this one call.
    EXPECT_EQ(Menu()->calls, (std::vector<std::string>{"Say sound"}));
    EXPECT_EQ(toggle->graphic->tint.a, 0) << "the mark hides while off";

    Tap({700, 60});
    // Poke comes second in the wiring, so "Add 5" as the last entry also shows that Poke is still
    // switched off.
    EXPECT_EQ(Menu()->calls.back(), "Add 5") << "the reloaded wiring still calls";

    auto* label = GameObject::Find("MapContent")->GetComponent<Text>();
    EXPECT_EQ(label->text, "Level 1");
    EXPECT_EQ(label->fontSize, 20);
    EXPECT_FLOAT_EQ(label->lineSpacing, 1.5f);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->horizontalOverflow, HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->verticalOverflow, VerticalWrapMode::Overflow);
    EXPECT_EQ(label->color, Color(1, 1, 0, 1));

    auto* map = GameObject::Find("Map")->GetComponent<ScrollRect>();
    // The text sits on the content object itself, so its transform is the one the scroll view must
    // refer to.
    EXPECT_EQ(map->content.Get(), label->transform());
    EXPECT_TRUE(map->horizontal);
    EXPECT_FALSE(map->vertical);
    EXPECT_EQ(map->movementType, MovementType::Clamped);
    EXPECT_FLOAT_EQ(map->elasticity, 0.2f);
    EXPECT_FALSE(map->inertia);
    EXPECT_FLOAT_EQ(map->decelerationRate, 0.5f);
}

TEST_F(UISceneTest, ScrollViewOfTheFileDragsSidewaysAndStopsAtTheContentsEnd) {
    Load(kFixtures.ReadJson("canvas.json", kSceneFormat));
    auto* content = static_cast<RectTransform*>(GameObject::Find("MapContent")->transform());
    // Goes by way of the midpoint, so the drag takes two moves in separate frames between press
    // and release.
    auto drag = [&](Vector2 from, Vector2 to) {
        input.Press(0, from);
        world.Step(0.02f);
        input.Move(0, (from + to) / 2);
        world.Step(0.02f);
        input.Move(0, to);
        world.Step(0.02f);
        input.Release(0);
        world.Step(0.02f);
    };
    drag({500, 300}, {300, 340});
    EXPECT_EQ(content->anchoredPosition(), Vector2(-100, 0)) << "200 pixels are 100 units; no vertical move";
    // Another 290 pixels to the left are 145 units, added to the 100 from before.
    drag({500, 300}, {210, 300});
    EXPECT_EQ(content->anchoredPosition(), Vector2(-245, 0));
    // 380 pixels would be 190 units and lead to -435, but the clamped view stops at -400.
    drag({590, 300}, {210, 300});
    EXPECT_EQ(content->anchoredPosition(), Vector2(-400, 0)) << "the content's right edge at the view's";
}

TEST_F(UISceneTest, InactivePopUpIsLaidOutAndTakesTouchesOnceShown) {
    Load(kFixtures.ReadJson("canvas.json", kSceneFormat));
    // Reached through the canvas's transform while it's still inactive.
    GameObject* popUp = GameObject::Find("Canvas")->transform()->Find("PausePopUp")->gameObject();
    // The top-right corner is already at the screen's corner, so layout doesn't wait for the
    // object to be shown.
    EXPECT_EQ(static_cast<RectTransform*>(popUp->transform())->GetWorldCorners()[2], Vector3(800, 600, 0));
    popUp->SetActive(true);
    // No frame runs between showing the pop-up and the press, so it has to block touches from its
    // very first frame.
    Tap({700, 60});
    EXPECT_TRUE(Menu()->calls.empty()) << "the pop-up covers the button";
}

TEST_F(UISceneTest, AClickCanSwitchAGameObjectOffThroughItsWiringAndTheWiringSurvivesASave) {
    nlohmann::json document = kFixtures.ReadJson("canvas.json", kSceneFormat);
    // A bare object without components, which makes the wiring's target a game object rather than
    // a component. The id must not be used elsewhere in the file.
    document["objects"].push_back({{"id", 90}, {"name", "Badge"}, {"parent", 2}});
    for (auto& object : document["objects"])
        if (object["name"] == "PlayButton")
            object["components"][2]["onClick"]["persistentCalls"].push_back(
                {{"target", {{"ref", 90}}}, {"methodName", "SetActive"}, {"mode", "Bool"}, {"boolArgument", false}});
    Load(document);
    nlohmann::json saved = SaveScene(world, world.activeScene());
    world.DestroyScene(world.activeScene());
    Load(saved);
    ASSERT_EQ(log.Count(LogType::Error), 0) << (log.entries().empty() ? "" : log.entries()[0].message);
    GameObject* badge = GameObject::Find("Badge");
    ASSERT_NE(badge, nullptr);
    // The reference must be found again after the reload, whatever ids the save wrote.
    EXPECT_EQ(Play()->onClick.GetPersistentTarget(2), badge);

    Tap({700, 60});
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_EQ(Menu()->calls, (std::vector<std::string>{"Add 5"})) << "the component calls before it still run";
}
