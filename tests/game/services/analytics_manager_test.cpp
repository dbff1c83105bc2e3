/*
 * Broadcasts notifications with the hub as sender and compares the events that the analytics code
 * appends to the engine's in-memory sent list. The hub built in SetUp subscribes to the
 * notifications, so a broadcast is all a test needs to produce an event. The sent list and the
 * start flag are static and outlive a single test, which is why each run resets them before the
 * hub exists.
 */
#include <gtest/gtest.h>

#include "engine/kits/analytics.hpp"
#include "game/core/bundle_version_bindings.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using namespace game;
using Keys = NotificationsKeyProvider;

namespace {

class AnalyticsManagerTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        // These resets come before MakeHub, because creating the hub already sends the start
        // event. With the flag still true from an earlier test there would be no start event at
        // all, and clearing the list afterwards would lose it.
        engine::Analytics::SetFileEnabled(false);
        engine::Analytics::ClearSent();
        AnalyticsManager::startEventSent = false;
        hub = game_test::MakeHub(world);
        world.Step(0.02f);
    }
    void TearDown() override {
        engine::Analytics::SetFileEnabled(true);
        GameCoreFixture::TearDown();
    }
    void Broadcast(std::string_view name) { GameManager::GetNotificationManager()->Broadcast(name, hub->transform()); }
    // Needs a non-empty list. The start event sent during SetUp guarantees one entry.
    const engine::AnalyticsEvent& Last() const { return engine::Analytics::Sent().back(); }
    engine::GameObject* hub = nullptr;
};

}  // namespace

TEST_F(AnalyticsManagerTest, OneStartEventPerRunWithTheVersion) {
    auto starts = [] {
        int n = 0;
        for (auto& e : engine::Analytics::Sent()) n += e.name == AnalyticsManager::AppStartEvent;
        return n;
    };
    ASSERT_EQ(starts(), 1);
    EXPECT_EQ(engine::Analytics::Sent()[0].name, AnalyticsManager::AppStartEvent);
    EXPECT_EQ(std::get<std::string>(engine::Analytics::Sent()[0].parameters->at(0).second), BundleVersionBindings::GetBundleVersion());
    // Neither a direct call nor a second component adds an event, because the flag is static and
    // so shared by all instances.
    AnalyticsManager::SendStartEvent();
    engine::GameObject::Create("second")->AddComponent<AnalyticsManager>();
    EXPECT_EQ(starts(), 1);
}

TEST_F(AnalyticsManagerTest, EventsWithParametersReadTheirValuesWhenDelivered) {
    SceneManager* scenes = GameManager::GetSceneManager();
    // Set after the hub has subscribed, so finding 4 and 2 in the event shows that the values are
    // read at the broadcast.
    scenes->deaths = 4;
    scenes->collected = 2;
    Broadcast(Keys::LevelCompleted);
    auto& params = *Last().parameters;
    EXPECT_EQ(Last().name, AnalyticsManager::LevelCompleteEvent);
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].first, AnalyticsManager::LevelNameParam);
    EXPECT_EQ(std::get<int32_t>(params[1].second), 4);
    EXPECT_EQ(std::get<int32_t>(params[2].second), 2);

    // The flag is sent inverted: a level still in progress gives false, a finished one gives true.
    scenes->levelInProgress = true;
    Broadcast(Keys::LevelQuit);
    EXPECT_FALSE(std::get<bool>(Last().parameters->at(0).second)) << "left from the pause pop-up";
    scenes->levelInProgress = false;
    Broadcast(Keys::LevelQuit);
    EXPECT_TRUE(std::get<bool>(Last().parameters->at(0).second)) << "left after the result";

    Broadcast(Keys::LastLevelCompleted);
    EXPECT_EQ(std::get<int32_t>(Last().parameters->at(0).second), 0) << "no stored total sends 0";
    engine::PlayerPrefs::SetInt(std::string(SceneManager::TotalDeathsKey), 77);
    Broadcast(Keys::LastLevelCompleted);
    EXPECT_EQ(std::get<int32_t>(Last().parameters->at(0).second), 77);
}

TEST_F(AnalyticsManagerTest, PlainEventsHaveNoDictionaryAndDeathsAloneSendNothing) {
    size_t before = engine::Analytics::Sent().size();
    Broadcast(Keys::HeroDied);
    Broadcast(Keys::AllStarsCollected);
    EXPECT_EQ(engine::Analytics::Sent().size(), before);
    Broadcast(Keys::LevelSelected);
    EXPECT_EQ(Last().name, AnalyticsManager::LevelSelectEvent);
    EXPECT_FALSE(Last().parameters.has_value());
    Broadcast(Keys::AudioSilenced);
    EXPECT_EQ(Last().name, Keys::AudioSilenced) << "named with the notification's text";
    Broadcast(Keys::Deaths50InLevel);
    EXPECT_EQ(Last().name, "Deaths50InLevelEvent");
    int subscribed = 0;
    // Counts the names that send something, adding 0 or 1 for each however many events it causes.
    // A new notification with an analytics event changes the total of 23.
    for (auto name : Keys::byIndex) {
        size_t n = engine::Analytics::Sent().size();
        Broadcast(name);
        subscribed += engine::Analytics::Sent().size() > n;
    }
    EXPECT_EQ(subscribed, 23);
}
