#pragma once
// The sound device: SDL's audio thread pulls the mixer's queued sound.
#include <SDL.h>

#include "engine/audio/audio_output.hpp"

namespace engine::host {

class SdlAudioOutput : public AudioOutput {
public:
    // False (and no sound) when the device cannot be opened.
    bool Open(AudioMixer& mixer);
    ~SdlAudioOutput() override;
    void Mixed(AudioMixer&) override {}

private:
    static void Pull(void* mixer, Uint8* stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace engine::host
