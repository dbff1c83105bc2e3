#pragma once
#include "engine/audio/gain.hpp"

namespace engine {

// The ear of the game: one gate and one master volume over all sound. Main thread only.
struct AudioListener {
    // While true nothing is heard and no source advances: playback times and pending delays hold still.
    static inline bool pause = false;

    static float volume() { return volume_; }  // master gain, 0..1
    // A volume that is not a finite number is refused (see gain.hpp).
    static void SetVolume(float volume) { SetGain(volume_, volume, "the listener"); }

private:
    static inline float volume_ = 1;
};

}  // namespace engine
