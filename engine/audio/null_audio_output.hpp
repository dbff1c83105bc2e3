#pragma once
#include <vector>

#include "engine/audio/audio_output.hpp"

namespace engine {

// The headless output (tests, CI, no sound device): takes each frame's sound at once and drops it, or keeps
// it when asked so tests can read what was mixed.
class NullAudioOutput : public AudioOutput {
public:
    bool keep = false;
    std::vector<float> kept;  // stereo frames, left and right interleaved, while `keep` is on
    long frames = 0;          // stereo frames taken so far, while `keep` is on

    void Mixed(AudioMixer& mixer) override;
    bool Listening() const override { return keep; }
};

}  // namespace engine
