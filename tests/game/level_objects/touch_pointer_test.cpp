/*
 * A pointer sprite is driven by hero touch notifications and a drag point set by hand, then
 * checked for visibility, position and choice of sprite. SetUp places a wall on the obstacle layer
 * to the right and a collider on another layer to the left. The input settings are written before
 * the pointer is created, because it takes over the obstacle mask when it starts. Moves show up
 * after a step, which At() performs.
 */
#include "game/level_objects/touch_pointer.hpp"

#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace {

using engine::Vector3;
using game::GameManager;
using game::TouchPointer;
using Keys = game::NotificationsKeyProvider;

class TouchPointerTest : public game_test::GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        hub = game_test::MakeHub(world);
        // The hub gets a step of its own before the input manager is fetched and changed.
        world.Step(0.02f);
        input = GameManager::GetInputManager();
        input->disabled = true;  // the drag point stays where the test puts it
        input->obstacleMask = 1 << 9;
        auto* wall = engine::GameObject::Create("Wall");
        wall->layer = 9;
        wall->transform()->SetPosition({3, 0, 0});
        wall->AddComponent<engine::BoxCollider2D>();
        auto* decor = engine::GameObject::Create("Decor");
        decor->transform()->SetPosition({-3, 0, 0});
        decor->AddComponent<engine::BoxCollider2D>();

        auto* go = engine::GameObject::Create("Pointer");
        // The depth of -2 differs from that of the drag point, so the tests can see that following
        // changes x and y but keeps z.
        go->transform()->SetPosition({0, 0, -2});
        renderer = go->AddComponent<engine::SpriteRenderer>();
        pointer = go->AddComponent<TouchPointer>();
        pointer->freeSprite = Sprite();
        pointer->blockedSprite = Sprite();
        world.Step(0.02f);
    }

    // Each call makes a new sprite, so comparing pointers is enough to tell the free one from the
    // blocked one.
    static std::shared_ptr<engine::Sprite> Sprite() { return engine::Sprite::Create(nullptr, engine::Rect(0, 0, 1, 1), {0.5f, 0.5f}); }
    void Broadcast(std::string_view name) { GameManager::GetNotificationManager()->Broadcast(name, hub->transform()); }
    Vector3 At(engine::Vector2 point) {
        input->dragPoint = point;
        world.Step(0.02f);
        return pointer->transform()->position();
    }

    engine::GameObject* hub = nullptr;
    game::InputManager* input = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    TouchPointer* pointer = nullptr;
};

TEST_F(TouchPointerTest, HiddenFromItsStartAndStillWhileTheHeroIsNotTouched) {
    EXPECT_FALSE(renderer->enabled());
    // The pointer was never given a mask by the test; it must match the input manager's obstacle
    // mask.
    EXPECT_EQ(pointer->pointMask.value, 1 << 9);
    EXPECT_EQ(At({1, 1}), Vector3(0, 0, -2));
}

TEST_F(TouchPointerTest, WhileShownItFollowsTheDragPointAndMarksObstacles) {
    Broadcast(Keys::HeroTouched);
    EXPECT_TRUE(renderer->enabled());

    EXPECT_EQ(At({1, 1}), Vector3(1, 1, -2));
    EXPECT_EQ(renderer->sprite, pointer->freeSprite);
    At({3, 0});
    EXPECT_EQ(renderer->sprite, pointer->blockedSprite);
    At({-3, 0});
    EXPECT_EQ(renderer->sprite, pointer->freeSprite) << "a collider outside the obstacle layers does not block";

    Broadcast(Keys::HeroReleased);
    EXPECT_FALSE(renderer->enabled());
    // Once hidden, the pointer ignores the new point (2, 2) and stays where the last shown frame
    // left it.
    EXPECT_EQ(At({2, 2}), Vector3(-3, 0, -2));
}

// The fixture's own pointer hears the same broadcast, so the check is made on the bare one.
TEST_F(TouchPointerTest, WithoutASpriteRendererItLogsAndNeverShows) {
    auto* bare = engine::GameObject::Create("Bare pointer")->AddComponent<TouchPointer>();
    world.Step(0.02f);
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "no SpriteRenderer"));
    Broadcast(Keys::HeroTouched);
    EXPECT_FALSE(bare->visible);
}

}  // namespace
