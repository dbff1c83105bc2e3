/*
 * Feeds mixed sound to the default SDL device: Open gives SDL the mixer's address, and SDL's own
 * thread then calls Pull whenever it needs samples, until the destructor closes the device, so the
 * mixer must outlive this object.
 */
#include "engine/host/sdl_audio_output.hpp"

#include "engine/audio/audio_mixer.hpp"
#include "engine/core/debug.hpp"

namespace engine::host {

void SdlAudioOutput::Pull(void* mixer, Uint8* stream, int bytes) {
    static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / int(sizeof(float) * AudioMixer::kChannels));
}

bool SdlAudioOutput::Open(AudioMixer& mixer) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Pull;
    want.userdata = &mixer;
    // Allowing no changes keeps the callback in the requested format; SDL converts if the hardware
    // differs.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        Debug::LogWarning(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    // Devices open paused, so without this Pull would never run.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_) SDL_CloseAudioDevice(device_);
}

}  // namespace engine::host
