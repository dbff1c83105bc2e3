#pragma once
// Sound files of the data folder: WAV (RIFF "WAVE") with a PCM "fmt " chunk, plain or extensible, 8-bit
// unsigned or 16-bit signed samples, mono or stereo, any sample rate, and one "data" chunk. Other chunks are
// skipped. As sound players do, a data chunk that runs past the end of the file (a streaming writer's size, a
// truncated file) plays what is there, and a last sample frame cut short is left out.
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/scene/data_folder.hpp"

namespace engine {

// Decodes the bytes of a WAV file. A file that cannot be used throws DataError "<file>: <problem>".
std::shared_ptr<AudioClip> DecodeWav(const std::string& file, std::span<const unsigned char> bytes);

// Reads a WAV file of the data folder; the clip is named after the file (its stem) and keeps the path.
std::shared_ptr<AudioClip> LoadAudioClip(const DataFolder& folder, const std::string& relative);

// The clip of a WAV file of the current data folder, read on first use: every later call with that path, and
// every scene field naming the file, answers the same clip (it is the asset registry's). Main thread only.
std::shared_ptr<AudioClip> SharedAudioClip(const std::string& relative);

}  // namespace engine
