/*
 * Exercises the pool of audio sources on its own object, apart from the pools the manager creates.
 * The pool keeps its sources in the order they were started, and that order decides which one a
 * new sound takes: an idle source first, otherwise the oldest playing one once the limit is
 * reached. Sources are parented to the transform they play at, so they can die before the pool or
 * outlive it, and several tests cover each case. Expected times follow from 0.02 s frames, which
 * are 882 samples at 44100 Hz.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/services/audio_source_multi.hpp"
#include "tests/game/services/audio_services_fixture.hpp"

using namespace game;
using engine::AudioSource;
using engine::GameObject;
using engine::Ref;
using engine_test::kFrame;

namespace {

// The manager from the base fixture still matters here, since pooled sources take their mute flag
// and mixer group from it, and the main camera is the parent when Play gets no transform.
class AudioPoolTest : public game_test::AudioServicesFixture {
protected:
    void SetUp() override {
        AudioServicesFixture::SetUp();
        pool = GameObject::Create("pool")->AddComponent<AudioSourceMulti>();
    }
    // The clip names of the pooled sources, least recently started first.
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        // A destroyed source or one without a clip shows as a dash, so it still takes up a place
        // in the comparison.
        for (auto& s : pool->sources) names.push_back(s && s->clip() ? s->clip()->name : "-");
        return names;
    }
    std::vector<std::shared_ptr<engine::AudioClip>> Clips(int n, float seconds) {
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        for (int i = 0; i < n; ++i) clips.push_back(Clip(("c" + std::to_string(i)).c_str(), seconds));
        return clips;
    }
    AudioSourceMulti* pool = nullptr;
};

}  // namespace

TEST_F(AudioPoolTest, TheEleventhOverlappingSoundCutsTheLeastRecentlyStarted) {
    // Two-second clips started a frame apart are all still playing at 0.2 s, when the eleventh
    // comes. No source is idle, so one has to be cut.
    auto clips = Clips(11, 2);
    for (int i = 0; i < 10; ++i) {
        pool->Play(clips[size_t(i)]);
        world.Step(kFrame);
    }
    ASSERT_EQ(pool->sources.size(), 10u);
    Ref<AudioSource> oldest = pool->sources.front();
    pool->Play(clips[10]);
    EXPECT_EQ(pool->sources.size(), 10u) << "no source beyond the limit";
    EXPECT_EQ(pool->sources.back(), oldest) << "the oldest was reused and moved to the end";
    EXPECT_EQ(Order(), (std::vector<std::string>{"c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10"}));
    EXPECT_EQ(oldest->gameObject()->name, std::string(AudioSourceMulti::PooledSourcePrefix) + "c10");
    EXPECT_FLOAT_EQ(oldest->time(), 0) << "started over with the new clip";
}

TEST_F(AudioPoolTest, AnIdleSourceIsReusedBeforeAnyPlayingOne) {
    pool->maxSources = 3;
    pool->Play(Clip("long", 2));
    pool->Play(Clip("short", 0.02f));
    pool->Play(Clip("long2", 2));
    world.Run(2, kFrame);  // "short" has ended; it was started after "long"
    // Going by age alone would cut "long". The ended "short" is taken instead, although it was
    // started later.
    pool->Play(Clip("new", 1));
    EXPECT_EQ(Order(), (std::vector<std::string>{"long", "long2", "new"}));
}

TEST_F(AudioPoolTest, WhilePausedANewSoundTakesTheFirstPausedSourceAndThatSoundIsLost) {
    pool->maxSources = 2;
    auto a = Clip("a", 2), b = Clip("b", 2);
    pool->Play(a);
    pool->Play(b);
    world.Run(5, kFrame);
    pool->SetPaused(true);
    // A paused source does not count as playing, so it looks idle to the pool. The first in the
    // list, holding "a", is given to "c", and resuming cannot bring "a" back.
    pool->Play(Clip("c", 1));
    EXPECT_EQ(Order(), (std::vector<std::string>{"b", "c"}));
    pool->SetPaused(false);
    world.Step(kFrame);
    EXPECT_TRUE(pool->sources[0]->isPlaying());
    // Five frames before the pause and one after it: 0.10 + 0.02 s.
    EXPECT_NEAR(pool->sources[0]->time(), 0.12f, 1e-6) << "b goes on from where it was paused";
}

TEST_F(AudioPoolTest, ResumingRestartsASoundPausedMidwayAndLeavesAnEndedOneSilent) {
    auto midway = Clip("midway", 2), ended = Clip("ended", 0.04f);
    pool->Play(midway);
    pool->Play(ended);
    // After 0.06 s the 0.04 s clip is over and the long one is midway. Neither plays during the
    // pause, so WasPlaying has to tell them apart for the resume.
    world.Run(3, kFrame);
    pool->SetPaused(true);
    world.Run(3, kFrame);
    EXPECT_FALSE(pool->sources[0]->isPlaying());
    EXPECT_TRUE(AudioSourceMulti::WasPlaying(*pool->sources[0]));
    EXPECT_FALSE(AudioSourceMulti::WasPlaying(*pool->sources[1]));
    // Set during the pause to show that resuming applies the current loop flag, and that an ended
    // sound stays silent even when the pool now loops.
    pool->SetLoop(true);
    pool->SetPaused(false);
    EXPECT_TRUE(pool->sources[0]->isPlaying());
    EXPECT_TRUE(pool->sources[0]->loop) << "resumed with the pool's loop flag";
    EXPECT_FALSE(pool->sources[1]->isPlaying());
    world.Step(kFrame);
    EXPECT_NEAR(pool->sources[0]->time(), 0.08f, 1e-6);
}

TEST_F(AudioPoolTest, ResumingWithoutAPauseLeavesPlayingSoundsAlone) {
    pool->Play(Clip("running", 2));
    world.Run(3, kFrame);
    pool->SetPaused(false);
    world.Step(kFrame);
    EXPECT_NEAR(pool->sources[0]->time(), 0.08f, 1e-6) << "not started over";
}

TEST_F(AudioPoolTest, ASoundFollowsTheObjectItPlayedAtAndDiesWithIt) {
    auto* spinner = GameObject::Create("spinner");
    spinner->transform()->SetPosition({3, 4, 0});
    pool->Play(Clip("whirr", 2), spinner->transform(), 0.7f, 0);
    Ref<AudioSource> source = pool->sources.front();
    EXPECT_EQ(source->transform()->parent(), spinner->transform());
    EXPECT_EQ(source->transform()->position(), (engine::Vector3{3, 4, 0}));
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_FALSE(source->playOnAwake) << "only the pool plays it";

    // The source is a child of the spinner and dies with it, leaving a dead entry in the pool's
    // list. The next Play must drop that entry before it counts or reuses sources.
    engine::Object::Destroy(spinner);
    world.Step(kFrame);
    EXPECT_TRUE(source == nullptr);
    pool->Play(Clip("next", 1));
    ASSERT_EQ(pool->sources.size(), 1u) << "the dead entry made room";
    EXPECT_EQ(pool->sources.front()->transform()->parent(), camera->transform());
}

TEST_F(AudioPoolTest, HidingAndShowingTheParentDoesNotReplayTheLastSound) {
    auto* door = GameObject::Create("door");
    pool->Play(Clip("creak", 0.04f), door->transform(), 1, 0);
    world.Run(3, kFrame);
    door->SetActive(false);
    // Activating an object starts sources that have playOnAwake set. The pool keeps it off,
    // otherwise the finished creak would be heard each time the door is shown.
    door->SetActive(true);
    EXPECT_FALSE(pool->sources.front()->isPlaying());
}

TEST_F(AudioPoolTest, HalfASecondOfDelayIs22050SamplesAndBadDelaysPlayAtOnce) {
    // With a single source each later Play reuses it, so the pointer taken below stays valid for
    // the whole test.
    pool->maxSources = 1;
    pool->Play(Clip("late", 2), camera->transform(), 1, 0.5f);
    AudioSource* source = pool->sources.front().Get();
    world.Run(25, kFrame);  // 22050 samples
    // A source waiting out its delay counts as playing, although its time stays at 0. That keeps
    // the pool from treating it as idle.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    world.Step(kFrame);
    EXPECT_FLOAT_EQ(source->time(), 0.02f);

    // NaN and infinity cannot be converted to a sample count, and 1e30 is finite but times 44100
    // fits no 64-bit integer. All of them fall back to no delay, so one frame later the clip is at
    // 0.02 s.
    for (float delay : {-1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f}) {
        pool->Play(Clip("now", 2), camera->transform(), 1, delay);
        world.Step(kFrame);
        EXPECT_FLOAT_EQ(source->time(), 0.02f) << delay;
    }
}

TEST_F(AudioPoolTest, PooledSourcesTakeTheEffectsMuteAndGroupWhenTheyPlay) {
    manager->effectsGroup = engine::AudioMixer::Current().Group("Effects");
    manager->EffectsMuted(true);
    pool->Play(Clip("a", 1));
    EXPECT_TRUE(pool->sources.front()->mute);
    EXPECT_EQ(pool->sources.front()->outputAudioMixerGroup, manager->effectsGroup);
    manager->EffectsMuted(false);
    // The first sound is still playing, so this one gets a new source at the back, which takes the
    // flag as it is now.
    pool->Play(Clip("b", 1));
    EXPECT_FALSE(pool->sources.back()->mute);
}

TEST_F(AudioPoolTest, StopVolumeAndMuteReachTheLiveSources) {
    auto a = Clip("a", 1), b = Clip("b", 1);
    pool->Play(a);
    pool->Play(b, 0.2f);
    // The same clip is on two sources, and Stop has to silence both while "b" between them goes
    // on.
    pool->Play(a);
    pool->Stop(a);
    EXPECT_EQ(pool->sources[0]->isPlaying(), false);
    EXPECT_EQ(pool->sources[1]->isPlaying(), true);
    EXPECT_EQ(pool->sources[2]->isPlaying(), false);
    // Overwrites the volume on the sources, including the 0.2 given for "b", but not the pool's
    // own value of 1, which ApplyVolume then restores to them.
    pool->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(pool->sources[1]->volume(), 0.3f);
    EXPECT_FLOAT_EQ(pool->Volume(), 1) << "the pool's volume stays";
    pool->ApplyVolume();
    EXPECT_FLOAT_EQ(pool->sources[1]->volume(), 1);
    pool->MuteAll();
    EXPECT_TRUE(pool->sources[0]->mute && pool->sources[1]->mute && pool->sources[2]->mute);
    pool->UnmuteAll();
    EXPECT_FALSE(pool->sources[0]->mute || pool->sources[1]->mute || pool->sources[2]->mute);
    pool->StopAll();
    EXPECT_FALSE(pool->sources[1]->isPlaying());
}

TEST_F(AudioPoolTest, NothingPlaysWithoutAClipAParentOrRoom) {
    pool->Play(nullptr);
    pool->Play(Clip("a", 1), nullptr, 1, 0);
    // A limit of zero leaves neither a source to reuse nor room for a new one, so the play is
    // dropped.
    pool->maxSources = 0;
    pool->Play(Clip("b", 1));
    EXPECT_TRUE(pool->sources.empty());
}

// A pooled source left under the persistent hub would otherwise outlive its pool, owned by nobody.
TEST_F(AudioPoolTest, ADestroyedPoolTakesItsSourcesWithItOnceTheyHaveFinished) {
    // The hub outlives the pool, so these sources are not destroyed through their parent and the
    // pool has to arrange for their end itself.
    pool->Play(Clip("click", 0.1f), hub->transform(), 1, 0);
    pool->SetLoop(true);
    pool->Play(Clip("hum", 0.1f), hub->transform(), 1, 0);
    Ref<AudioSource> click = pool->sources[0], hum = pool->sources[1];
    // Makes the click a one-shot again, whatever SetLoop did to sources already in the pool. Only
    // the hum is left looping.
    click->loop = false;
    world.Step(kFrame);
    engine::Object::Destroy(pool->gameObject());
    world.Run(2, kFrame);  // the pool goes at the end of the first
    EXPECT_TRUE(hum == nullptr) << "a loop would never finish";
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->isPlaying());
    // Six frames have now run since the play, 0.12 s against a clip of 0.1 s, so the click has
    // finished and its object is gone.
    world.Run(3, kFrame);
    EXPECT_TRUE(click == nullptr);
}

TEST_F(AudioPoolTest, ADelayedSoundAtTheHubOutlivesItsDestroyedPoolUntilItHasPlayed) {
    // The 0.2 s delay and the 0.1 s clip end 0.3 s after the play, so the source must not be
    // removed before then.
    pool->Play(Clip("late", 0.1f), hub->transform(), 1, 0.2f);
    Ref<AudioSource> late = pool->sources[0];
    world.Step(kFrame);
    engine::Object::Destroy(pool->gameObject());
    // One frame has already run, so kept sample times lie 0.02 s behind the play: 0.17 s in the
    // output is 0.19 s after it, just inside the delay.
    output->kept.clear();
    world.Run(12, kFrame);  // 0.26 s after the play: the clip is playing
    ASSERT_TRUE(late) << "not destroyed while it waits out its delay";
    EXPECT_TRUE(late->isPlaying());
    EXPECT_EQ(Left(long(0.17 * 44100)), 0) << "silent through its delay";
    EXPECT_FLOAT_EQ(Left(long(0.23 * 44100)), 0.5f) << "heard after it, 0.25 s after the play";
    // Brings the total to 18 frames, 0.36 s, past the end at 0.3 s.
    world.Run(5, kFrame);
    EXPECT_TRUE(late == nullptr) << "gone once it has played to its end";
}
