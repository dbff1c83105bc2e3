#pragma once
// A sound held in memory as float samples in [-1, 1], interleaved by channel.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

class AudioClip : public Object {
public:
    static constexpr int kMaxChannels = 2;

    // A clip made in memory: `data` holds samples() * channels values, interleaved. Throws
    // std::invalid_argument for a channel count other than 1 or 2, a rate of 0 or below, or data that is not a
    // whole number of sample frames.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> data);

    std::string name;
    std::string path;  // data-folder path of the file it was read from; empty for a clip made in memory

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }                     // sample frames per second
    long samples() const { return long(data_.size()) / channels_; }  // sample frames per channel
    float length() const { return float(samples()) / float(frequency_); }  // seconds
    const std::vector<float>& data() const { return data_; }

    const std::string& GetName() const override { return name; }

private:
    int channels_ = 1;
    int frequency_ = 44100;
    std::vector<float> data_;
};

}  // namespace engine
