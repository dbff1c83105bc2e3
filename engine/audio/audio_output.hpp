#pragma once

namespace engine {

class AudioMixer;

// Where the mixed sound goes. The mixer calls Mixed on the main thread after each frame's sound is queued;
// an output fed by a device's own thread leaves it empty and pulls with AudioMixer::Mix from that thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void Mixed(AudioMixer& mixer) = 0;
    // False for an output that would throw the sound away: the mixer then only keeps its sources' time and
    // neither mixes nor queues.
    virtual bool Listening() const { return true; }
};

}  // namespace engine
