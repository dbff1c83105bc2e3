#include "engine/audio/null_audio_output.hpp"

#include "engine/audio/audio_mixer.hpp"

namespace engine {

void NullAudioOutput::Mixed(AudioMixer& mixer) {
    long queued = mixer.queuedFrames();
    std::vector<float> sound(size_t(queued) * AudioMixer::kChannels);
    long taken = mixer.Mix(sound.data(), queued);
    frames += taken;
    if (keep) kept.insert(kept.end(), sound.begin(), sound.begin() + taken * AudioMixer::kChannels);
}

}  // namespace engine
