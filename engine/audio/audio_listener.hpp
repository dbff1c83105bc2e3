#pragma once

namespace engine {

// The ear of the game: one gate and one master volume over all sound. Main thread only.
struct AudioListener {
    // While true nothing is heard and no source advances: playback times and pending delays hold still.
    static inline bool pause = false;
    static inline float volume = 1;  // master gain, 0..1
};

}  // namespace engine
