#include <gtest/gtest.h>

#include "engine/scene/scene_reader.hpp"
#include "engine/scene/scene_writer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/engine/ui/call_probe.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;

namespace {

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
    static test::CallProbe* Menu() { return GameObject::Find("Menu")->GetComponent<test::CallProbe>(); }
    static Button* Play() { return GameObject::Find("PlayButton")->GetComponent<Button>(); }

    LogCapture log;
    ScriptedInput input;
    World world;
};

}  // namespace

TEST_F(UISceneTest, ButtonWiredInTheSceneFileCallsItsMethodOnClick) {
    Load(kFixtures.ReadJson("canvas.json", kSceneFormat));
    ASSERT_EQ(log.Count(LogType::Error) + log.Count(LogType::Warning), 0)
        << (log.entries().empty() ? "" : log.entries()[0].message);

    auto corners = static_cast<RectTransform*>(Play()->transform())->GetWorldCorners();
    EXPECT_EQ(Vector2(corners[0]), Vector2(580, 20)) << "bottom-right corner, 10 units in, at twice the size";
    EXPECT_EQ(Vector2(corners[2]), Vector2(780, 100));

    Tap({700, 60});
    EXPECT_EQ(Menu()->calls, (std::vector<std::string>{"Add 5"})) << "the second call is switched off";

    Play()->onClick.SetPersistentListenerState(1, CallState::On);
    Tap({700, 60});
    EXPECT_EQ(Menu()->calls, (std::vector<std::string>{"Add 5", "Add 5", "Poke"}));

    Tap({100, 60});
    EXPECT_EQ(Menu()->calls.size(), 3u) << "beside the button";
}

TEST_F(UISceneTest, ElementFieldsLoadAndSurviveASaveAndReload) {
    Load(kFixtures.ReadJson("canvas.json", kSceneFormat));
    nlohmann::json saved = SaveScene(world, world.activeScene());
    world.DestroyScene(world.activeScene());
    Load(saved);
    ASSERT_EQ(log.Count(LogType::Error), 0) << (log.entries().empty() ? "" : log.entries()[0].message);

    auto* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, Vector2(400, 300));
    EXPECT_EQ(canvas->sortingOrder, 1);
    EXPECT_EQ(EventSystem::current()->pixelDragThreshold, 8);

    Button* play = Play();
    EXPECT_EQ(play->colors.pressedColor, Color(0.5f, 0.5f, 0.5f, 1));
    ASSERT_EQ(play->onClick.GetPersistentEventCount(), 2);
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
    EXPECT_EQ(Menu()->calls, (std::vector<std::string>{"Say sound"}));
    EXPECT_EQ(toggle->graphic->tint.a, 0) << "the mark hides while off";

    Tap({700, 60});
    EXPECT_EQ(Menu()->calls.back(), "Add 5") << "the reloaded wiring still calls";
}

TEST_F(UISceneTest, InactivePopUpIsLaidOutAndTakesTouchesOnceShown) {
    Load(kFixtures.ReadJson("canvas.json", kSceneFormat));
    GameObject* popUp = GameObject::Find("Canvas")->transform()->Find("PausePopUp")->gameObject();
    EXPECT_EQ(static_cast<RectTransform*>(popUp->transform())->GetWorldCorners()[2], Vector3(800, 600, 0));
    popUp->SetActive(true);
    Tap({700, 60});
    EXPECT_TRUE(Menu()->calls.empty()) << "the pop-up covers the button";
}
