#pragma once
// A running world with the hub for switch and blower tests: animators that only record the switch triggers
// fired on them, and counts of the notifications heard.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/box_collider2d.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/hero/fly_logic.hpp"
#include "game/level_objects/push_button_listener.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace game_test {

using Triggers = std::vector<std::string_view>;

// A controller with the given parameters and one empty state: no transition uses a trigger, so each one fired
// stays set until Fired reads it.
inline std::shared_ptr<engine::AnimatorController> RecordingController(std::vector<std::string> parameters) {
    auto controller = std::make_shared<engine::AnimatorController>();
    for (auto& name : parameters)
        controller->parameters.push_back({name, engine::AnimatorControllerParameterType::Trigger});
    engine::AnimatorState idle;
    idle.name = "Idle";
    controller->states.push_back(idle);
    return controller;
}

inline std::shared_ptr<engine::AnimatorController> SwitchController() {
    using L = game::PushButtonListener;
    return RecordingController({std::string(L::SwitchOffTrigger), std::string(L::SwitchOnTrigger),
                                std::string(L::SwitchToggleTrigger)});
}

// The switch triggers set since the last call, in off, on, toggle order; they are reset.
inline Triggers Fired(engine::Animator& animator) {
    using L = game::PushButtonListener;
    Triggers fired;
    for (std::string_view t : {L::SwitchOffTrigger, L::SwitchOnTrigger, L::SwitchToggleTrigger}) {
        if (!animator.GetBool(t)) continue;
        fired.push_back(t);
        animator.ResetTrigger(t);
    }
    return fired;
}

class SwitchFixture : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::Time::fixedDeltaTime = 0.02f;
        hub = MakeHub(world);
    }

    game::NotificationManager& Notifications() { return *game::GameManager::GetNotificationManager(); }
    // A probe that counts the broadcasts of one notification.
    Probe* Listen(std::string_view notification) {
        Probe* probe = MakeProbe(std::string(notification));
        Notifications().AddListener(notification, probe->Listener());
        return probe;
    }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (auto& e : log_.entries()) n += e.message == line;
        return n;
    }
    static engine::GameObject* Make(const std::string& name, engine::Vector2 at = {}) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(engine::Vector3(at.x, at.y, 0));
        return go;
    }
    // A trigger area with a static collider of type C.
    template <class C = engine::BoxCollider2D>
    static C* Zone(engine::GameObject* go) {
        auto* collider = go->AddComponent<C>();
        collider->SetIsTrigger(true);
        return collider;
    }
    // A body without gravity that the physics moves by its velocity, tagged as the hero unless told otherwise.
    static engine::Rigidbody2D* Mover(const std::string& name, engine::Vector2 at,
                                      std::string_view tag = game::FlyLogic::PlayerTag) {
        engine::GameObject* go = Make(name, at);
        go->tag = std::string(tag);
        auto* body = go->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        return body;
    }
    void Steps(int frames) { world.Run(frames, 0.02f); }
    // The camera the one-shot sounds play at.
    static void MainCamera() {
        engine::GameObject* go = Make("Main Camera");
        go->tag = "MainCamera";
        go->AddComponent<engine::Camera>();
    }
    // A clip of that many seconds of a quiet tone.
    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds) {
        return engine::AudioClip::Create(name, 1, 44100, std::vector<float>(size_t(seconds * 44100), 0.1f));
    }
    // How many one-shot sources have played that clip.
    static int SoundsOf(const std::shared_ptr<engine::AudioClip>& clip) {
        game::AudioManager* audio = game::GameManager::GetAudioManager();
        if (!audio->soundPool) return 0;
        int n = 0;
        for (auto& source : audio->soundPool->sources) n += source && source->clip() == clip;
        return n;
    }

    engine::GameObject* hub = nullptr;
};

}  // namespace game_test
