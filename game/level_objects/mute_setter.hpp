#pragma once
// Gives the object's own sound source the player's mute setting, read once when it starts: the source is
// switched off, muted as the effects or the music are, given its play-on-awake and loop flags, and switched on
// again 0.01 s later, so a play-on-awake clip starts only with the mute already applied.
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"

namespace engine {
class AudioSource;
class FieldVisitor;
}  // namespace engine

namespace game {

class MuteSetter : public engine::Script {
public:
    bool isEffect = true;  // true: the source follows the effects mute; false: the music mute
    bool playOnAwake = false;
    bool loop = false;
    engine::Ref<engine::AudioSource> audioSource;  // own source, fetched at start

    // Without its AudioSource or the audio manager it logs and leaves the source as it is.
    void Start() override;
    void EnableSource();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<MuteSetter>& m);
};

}  // namespace game
