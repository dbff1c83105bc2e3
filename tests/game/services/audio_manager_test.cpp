/*
 * Drives the audio manager through its public calls and checks the sources, pools and mixed
 * samples that result. Music lives on one source under the hub, one-shot sounds go through a pool
 * under the main camera, and loops through a second pool under the hub. That difference in parents
 * decides what survives a scene change or a missing camera. Time moves only when the world is
 * stepped, 0.02 s a frame, so playback positions can be checked exactly.
 */
#include <set>
#include <string>

#include "engine/audio/audio_listener.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "tests/game/core/probe.hpp"
#include "tests/game/services/audio_services_fixture.hpp"

using namespace game;
using engine::AudioSource;
using engine::GameObject;
using engine::Ref;
using engine_test::kFrame;
using Keys = NotificationsKeyProvider;

namespace {

// Adds two probes that count the silenced and restored notifications and remember the last sender,
// so a test can tell a call that announces from one that only stores a value.
class AudioManagerTest : public game_test::AudioServicesFixture {
protected:
    void SetUp() override {
        AudioServicesFixture::SetUp();
        silenced = game_test::MakeProbe("silenced");
        restored = game_test::MakeProbe("restored");
        GameManager::GetNotificationManager()->AddListener(Keys::AudioSilenced, silenced->Listener());
        GameManager::GetNotificationManager()->AddListener(Keys::AudioRestored, restored->Listener());
    }
    game_test::Probe* silenced = nullptr;
    game_test::Probe* restored = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, MusicPlaysLoopingUnderTheManagerAndTheSameClipStartsOverAtItsVolume) {
    manager->musicGroup = engine::AudioMixer::Current().Group("Music");
    auto theme = Clip("theme", 3);
    manager->PlayMusic(theme, 0.3f);
    // A Ref compares equal to null once its object is destroyed, and holding one here lets the
    // test prove later that the same source is reused.
    Ref<AudioSource> music = manager->musicSource;
    ASSERT_TRUE(music);
    EXPECT_EQ(music->gameObject()->name, "Music theme (AudioClip)");
    EXPECT_EQ(music->transform()->parent(), hub->transform());
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->outputAudioMixerGroup, manager->musicGroup);
    // Five frames bring the theme to 0.1 s, so a return to 0 can be told from a source that never
    // moved.
    world.Run(5, kFrame);

    // Asking for the clip that is already set ignores both the 0.9 volume and the 2 s start. Only
    // a different clip, as below, takes them.
    manager->PlayMusic(theme, 0.9f, 2.0f);
    EXPECT_FLOAT_EQ(music->time(), 0) << "from the beginning, not the start time given";
    EXPECT_FLOAT_EQ(music->volume(), 0.3f) << "the previous volume stays";
    EXPECT_TRUE(music->isPlaying());

    manager->PlayMusic(Clip("other", 3), 0.6f, 2.0f);
    EXPECT_EQ(manager->musicSource, music) << "one music source";
    EXPECT_EQ(music->gameObject()->name, "Music other (AudioClip)");
    EXPECT_FLOAT_EQ(music->time(), 2.0f);
    EXPECT_FLOAT_EQ(music->volume(), 0.6f);
    // Without a volume argument the manager's own musicVolume is used.
    manager->PlayMusic(Clip("default", 3));
    EXPECT_FLOAT_EQ(music->volume(), manager->musicVolume);
    // A null clip is ignored: the current clip stays on the source.
    manager->PlayMusic(nullptr);
    EXPECT_EQ(music->clip()->name, "default");
}

TEST_F(AudioManagerTest, ResumeMusicOnlyRestartsMusicThatIsNotPlaying) {
    // With no music source yet, resuming does nothing and creates none.
    manager->ResumeMusic();
    EXPECT_TRUE(manager->musicSource == nullptr);
    manager->PlayMusic(Clip("theme", 3));
    world.Run(3, kFrame);
    manager->ResumeMusic();
    world.Step(kFrame);
    // Three frames plus one make 0.08 s. A restart by ResumeMusic would have left 0.02 s.
    EXPECT_NEAR(manager->musicSource->time(), 0.08f, 1e-6) << "left alone while playing";

    manager->PauseMusic();
    EXPECT_FALSE(manager->musicSource->isPlaying());
    // Cleared by hand to show that resuming sets the loop flag again.
    manager->musicSource->loop = false;
    manager->ResumeMusic();
    EXPECT_TRUE(manager->musicSource->loop);
    world.Step(kFrame);
    EXPECT_NEAR(manager->musicSource->time(), 0.1f, 1e-6) << "a paused theme goes on";

    manager->StopMusic();
    EXPECT_TRUE(log_.Contains(engine::LogType::Log, AudioManager::StopMusicLogMessage));
    // Stopping rewinds, unlike pausing, so the same call now starts from 0 where it went on from
    // 0.08 s before.
    manager->ResumeMusic();
    EXPECT_TRUE(manager->musicSource->isPlaying());
    EXPECT_FLOAT_EQ(manager->musicSource->time(), 0);
}

TEST_F(AudioManagerTest, MuteEffectsReachesSourcesMadeLaterAndHiddenOnesButNeverTheMusic) {
    // The music holds 0.25 at full volume while the effects hold 0.5, so any effect leaking
    // through the mute would change the mixed sample from exactly 0.25.
    manager->PlayMusic(Clip("theme", 3, 0.25f), 1);
    auto* hidden = GameObject::Create("hidden blower");
    auto* blower = hidden->AddComponent<AudioSource>();
    blower->playOnAwake = true;
    blower->loop = true;
    blower->SetClip(Clip("blower", 1, 0.5f));
    // Hidden before the mute, so the source is reached only if the search includes inactive
    // objects.
    hidden->SetActive(false);

    manager->MuteEffects();
    EXPECT_TRUE(manager->EffectsMuted());
    EXPECT_FALSE(manager->musicSource->mute);
    EXPECT_TRUE(blower->mute) << "a source on a hidden object is muted too";
    EXPECT_EQ(silenced->calls, 1);
    EXPECT_EQ(silenced->lastSender, manager);

    manager->PlaySound(Clip("click", 1, 0.5f), 1);
    // Showing the object starts the blower through playOnAwake, so it and the click would both be
    // audible without their mute flags.
    hidden->SetActive(true);
    EXPECT_TRUE(manager->soundPool->sources.front()->mute) << "a new sound takes the flag";
    // Drops the samples kept so far, so that index 0 is the first sample of the next frame.
    output->kept.clear();
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(Left(0), 0.25f) << "only the music is heard";

    manager->UnmuteEffects();
    EXPECT_EQ(restored->calls, 1);
    EXPECT_FALSE(blower->mute);
    EXPECT_FALSE(manager->soundPool->sources.front()->mute);
}

TEST_F(AudioManagerTest, MuteMusicActsOnTheMusicAndAnnounces) {
    // Muted before any music source exists. The flag has to be remembered and applied when
    // PlayMusic makes one.
    manager->MuteMusic();
    EXPECT_TRUE(manager->MusicMuted());
    manager->PlayMusic(Clip("theme", 3));
    EXPECT_TRUE(manager->musicSource->mute) << "the music takes the flag when it plays";
    manager->UnmuteMusic();
    EXPECT_FALSE(manager->musicSource->mute);
    EXPECT_EQ(silenced->calls, 1);
    EXPECT_EQ(restored->calls, 1);
    // Unlike MuteMusic, the setter leaves the existing source as it is.
    manager->MusicMuted(true);
    EXPECT_FALSE(manager->musicSource->mute) << "the property only stores the flag";
}

TEST_F(AudioManagerTest, SoundsPlayOnAPoolUnderTheMainCameraAndLoopsOnOneUnderTheManager) {
    auto* blower = GameObject::Create("blower");
    // The pool object and its sources have different parents: the pool hangs under the camera or
    // the hub, while each source moves under the transform it plays at.
    manager->PlaySoundAt(Clip("pop", 1), blower->transform());
    manager->PlayLoopAt(Clip("whirr", 1), blower->transform(), 0.4f);
    ASSERT_TRUE(manager->soundPool);
    ASSERT_TRUE(manager->loopPool);
    EXPECT_EQ(manager->soundPool->gameObject()->name, AudioManager::SoundPoolObjectName);
    EXPECT_EQ(manager->soundPool->transform()->parent(), camera->transform());
    EXPECT_EQ(manager->loopPool->gameObject()->name, AudioManager::LoopPoolObjectName);
    EXPECT_EQ(manager->loopPool->transform()->parent(), hub->transform());
    AudioSource* pop = manager->soundPool->sources.front().Get();
    AudioSource* whirr = manager->loopPool->sources.front().Get();
    EXPECT_FALSE(pop->loop);
    EXPECT_FLOAT_EQ(pop->volume(), manager->effectsVolume);
    EXPECT_TRUE(whirr->loop);
    EXPECT_FLOAT_EQ(whirr->volume(), 0.4f);
    EXPECT_EQ(pop->transform()->parent(), blower->transform());

    world.Step(kFrame);
    manager->PauseAll();
    EXPECT_FALSE(pop->isPlaying() || whirr->isPlaying());
    manager->ResumeAll();
    EXPECT_TRUE(pop->isPlaying() && whirr->isPlaying());
    // Clips are matched by object and not by name, so a caller must keep the clip it started in
    // order to stop it.
    manager->StopLoop(Clip("whirr", 1));
    EXPECT_TRUE(whirr->isPlaying()) << "another clip object of the same name is another clip";
    manager->StopAll();
    EXPECT_FALSE(pop->isPlaying() || whirr->isPlaying());
}

TEST_F(AudioManagerTest, AfterDestroyPoolsTheNextSoundMakesAFreshPoolUnderTheReloadedScenesCamera) {
    manager->PlaySound(Clip("a", 1));
    manager->PlayLoop(Clip("b", 1), 1);
    // Kept as Refs because DestroyPools clears the manager's own references at once, while the
    // pool objects are only checked for destruction after the next step.
    Ref<AudioSourceMulti> oldSounds = manager->soundPool, oldLoops = manager->loopPool;
    manager->DestroyPools();
    EXPECT_TRUE(manager->soundPool == nullptr && manager->loopPool == nullptr);
    engine::Object::Destroy(camera->gameObject());  // the level reloads
    world.Step(kFrame);
    EXPECT_TRUE(oldSounds == nullptr && oldLoops == nullptr);

    auto* reloaded = MakeCamera();
    // The pool is made on demand under whichever main camera exists at that moment, so the old
    // camera must be gone before this call.
    manager->PlaySound(Clip("c", 1));
    ASSERT_TRUE(manager->soundPool);
    EXPECT_EQ(manager->soundPool->transform()->parent(), reloaded->transform());
    EXPECT_TRUE(manager->soundPool->sources.front()->isPlaying());
}

TEST_F(AudioManagerTest, TheOneShotPoolDiesWithItsSceneAndTheMusicPlaysOn) {
    manager->PlayMusic(Clip("theme", 3));
    manager->PlaySound(Clip("a", 1));
    // The camera and the sound pool under it go with the scene. The hub is outside it, so the
    // music has simply advanced by one frame, to 0.02 s.
    world.DestroyScene(world.activeScene());
    world.Step(kFrame);
    EXPECT_TRUE(manager->soundPool == nullptr);
    EXPECT_TRUE(manager->musicSource->isPlaying());
    EXPECT_NEAR(manager->musicSource->time(), 0.02f, 1e-6);
}

TEST_F(AudioManagerTest, WithoutAMainCameraOnlySoundsAtATransformWithAPoolAndLoopsPlay) {
    engine::Object::DestroyImmediate(camera->gameObject());
    auto* spot = GameObject::Create("spot");
    manager->PlaySound(Clip("a", 1));
    // The transform alone is not enough: the sound pool itself needs the camera as its parent, so
    // none is made. The loop pool does not, which is why PlayLoopAt works below.
    manager->PlaySoundAt(Clip("b", 1), spot->transform());
    EXPECT_TRUE(manager->soundPool == nullptr);
    manager->PlayLoop(Clip("c", 1), 1);
    ASSERT_TRUE(manager->loopPool) << "the loop pool hangs under the manager";
    EXPECT_TRUE(manager->loopPool->sources.empty()) << "no camera to play at";
    manager->PlayLoopAt(Clip("d", 1), spot->transform(), 1);
    EXPECT_EQ(manager->loopPool->sources.size(), 1u);
    // There is no sound pool at this point. These calls have to return without touching one, and
    // reaching the end of the test is the check.
    manager->StopAllSounds();
    manager->PauseSounds(true);
    manager->StopSound(Clip("a", 1));
}

TEST_F(AudioManagerTest, RandomSoundPicksOneOfTheListAndAnEmptyListPlaysNothing) {
    manager->PlayRandomSound({});
    EXPECT_TRUE(manager->soundPool == nullptr);
    std::vector<std::shared_ptr<engine::AudioClip>> clips = {Clip("x", 1), Clip("y", 1), Clip("z", 1)};
    std::set<std::string> heard;
    // With uniform, independent picks the chance of missing one of three clips in 40 tries is
    // about 3 × (2/3)^40, below one in a million, so no fixed seed is needed.
    for (int i = 0; i < 40; ++i) {
        manager->PlayRandomSound(clips, 0.2f);
        // The most recently started source is at the back of the list, also when an old one was
        // reused.
        heard.insert(manager->soundPool->sources.back()->clip()->name);
        EXPECT_FLOAT_EQ(manager->soundPool->sources.back()->volume(), 0.2f);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"x", "y", "z"}));
}

TEST_F(AudioManagerTest, PauseAudioGatesTheWholeOutputAndAnnounces) {
    manager->PlaySound(Clip("a", 1));
    manager->PauseAudio();
    EXPECT_TRUE(engine::AudioListener::pause);
    EXPECT_EQ(silenced->calls, 1);
    output->kept.clear();
    // Frames are still written to the output while paused, but filled with silence. This one fills
    // the kept samples up to kFrameSamples, where the first frame after resuming begins.
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(Left(0), 0);
    manager->ResumeAudio();
    EXPECT_FALSE(engine::AudioListener::pause);
    EXPECT_EQ(restored->calls, 1);
    EXPECT_EQ(restored->lastSender, manager);
    world.Step(kFrame);
    // The clip holds 0.5 and plays at half volume, hence 0.25.
    EXPECT_FLOAT_EQ(Left(engine_test::kFrameSamples), 0.25f);
}

TEST_F(AudioManagerTest, MusicVolumeOperations) {
    // Both calls run before any music source exists and must do nothing. The 0.8 given to
    // PlayMusic next is then replaced.
    manager->ApplyMusicVolume();
    manager->SetMusicSourceVolume(0.1f);
    manager->PlayMusic(Clip("theme", 3), 0.8f);
    // Changes only the source. The stored musicVolume stays 0.5, and ApplyMusicVolume copies it
    // back to the source.
    manager->SetMusicSourceVolume(0.1f);
    EXPECT_FLOAT_EQ(manager->musicSource->volume(), 0.1f);
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.5f);
    manager->ApplyMusicVolume();
    EXPECT_FLOAT_EQ(manager->musicSource->volume(), 0.5f);
}
