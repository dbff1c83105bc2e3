/*
 * Refuses raw samples of the wrong shape before a clip is allocated, so one built here has a
 * positive rate for length() to divide by.
 */
#include "engine/audio/audio_clip.hpp"

#include <stdexcept>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> data) {
    if (channels < 1 || channels > kMaxChannels)
        throw std::invalid_argument(name + ": " + std::to_string(channels) + " channels; a clip has 1 or 2");
    if (frequency <= 0) throw std::invalid_argument(name + ": a sample rate of " + std::to_string(frequency));
    // Needs the channel check first, as a count of 0 would divide by zero; empty data passes as 0
    // frames.
    if (data.size() % size_t(channels) != 0)
        throw std::invalid_argument(name + ": the samples do not fill whole frames of " + std::to_string(channels));
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->data_ = std::move(data);
    return clip;
}

}  // namespace engine
