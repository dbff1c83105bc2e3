/*
 * Drains the mixer's queue onto the end of kept, growing it by the queued count and then trimming
 * it to what Mix returned.
 */
#include "engine/audio/null_audio_output.hpp"

#include "engine/audio/audio_mixer.hpp"

namespace engine {

void NullAudioOutput::Mixed(AudioMixer& mixer) {
    size_t start = kept.size();
    long queued = mixer.queuedFrames();
    kept.resize(start + size_t(queued) * AudioMixer::kChannels);
    long taken = mixer.Mix(kept.data() + start, queued);
    kept.resize(start + size_t(taken) * AudioMixer::kChannels);
    frames += taken;
}

}  // namespace engine
