#pragma once
#include <string>

#include "engine/core/object.hpp"

namespace engine {

// A named bus: every source routed to it is scaled by its volume (music and effects each have one).
class AudioMixerGroup : public Object {
public:
    std::string name;
    float volume = 1;  // linear gain, 0..1

    const std::string& GetName() const override { return name; }
};

}  // namespace engine
