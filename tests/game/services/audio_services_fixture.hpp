#pragma once
// The hub object with its audio manager, a main camera, and the mixed sound kept by a null output.
#include <memory>

#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/null_audio_output.hpp"
#include "engine/render/camera.hpp"
#include "game/core/game_manager.hpp"
#include "tests/engine/audio/audio_fixture.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace game_test {

class AudioServicesFixture : public GameCoreFixture {
protected:
    void SetUp() override {
        GameCoreFixture::SetUp();
        engine::AudioListener::pause = false;
        hub = MakeHub(world);
        manager = game::GameManager::GetAudioManager();
        camera = MakeCamera();
        output->keep = true;
        engine::AudioMixer::Current().SetOutput(output);
    }
    void TearDown() override {
        engine::AudioListener::pause = false;
        GameCoreFixture::TearDown();
    }

    static engine::Camera* MakeCamera() {
        auto* go = engine::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        return go->AddComponent<engine::Camera>();
    }
    float Left(long frame) const { return engine_test::Left(*output, frame); }
    // A clip of `seconds` at 44100 Hz holding one value, named for the log and the pooled objects.
    static std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds, float value = 0.5f) {
        auto clip = engine_test::ConstantClip(value, long(seconds * 44100));
        clip->name = name;
        return clip;
    }

    engine::GameObject* hub = nullptr;
    game::AudioManager* manager = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::NullAudioOutput> output = std::make_shared<engine::NullAudioOutput>();
};

}  // namespace game_test
