#pragma once
#include <string>

#include "engine/audio/gain.hpp"
#include "engine/core/object.hpp"

namespace engine {

// A named bus: every source routed to it is scaled by its volume (music and effects each have one).
class AudioMixerGroup : public Object {
public:
    std::string name;

    float volume() const { return volume_; }  // linear gain, 0..1
    // A volume that is not a finite number is refused (see gain.hpp).
    void SetVolume(float volume) { SetGain(volume_, volume, "mixer group " + name); }

    const std::string& GetName() const override { return name; }

private:
    float volume_ = 1;
};

}  // namespace engine
