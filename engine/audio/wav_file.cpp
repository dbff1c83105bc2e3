#include "engine/audio/wav_file.hpp"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/scene/asset_registry.hpp"

namespace engine {
namespace {

// Far above any sound of the game; a bigger file is refused before it is read into memory.
constexpr std::uintmax_t kLargestFile = 64u << 20;
constexpr std::uint16_t kPcmFormat = 1;
// The format code then sits in the first two bytes of a sub-format GUID, followed by these fixed bytes.
constexpr std::uint16_t kExtensibleFormat = 0xFFFE;
constexpr unsigned char kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

[[noreturn]] void Fail(const std::string& file, const std::string& problem) { throw DataError(file + ": " + problem); }

struct Format {
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// The sample format's code, read through the sub-format of an extensible header.
std::uint16_t FormatTag(const std::string& file, std::span<const unsigned char> chunk) {
    std::uint16_t tag = Le16(&chunk[0]);
    if (tag != kExtensibleFormat) return tag;
    if (chunk.size() < 40) Fail(file, "the extensible fmt chunk is shorter than 40 bytes");
    if (!std::equal(std::begin(kSubFormatTail), std::end(kSubFormatTail), &chunk[26]))
        Fail(file, "the extensible fmt chunk names an unknown sub-format");
    return Le16(&chunk[24]);
}

Format ReadFormat(const std::string& file, std::span<const unsigned char> chunk) {
    if (chunk.size() < 16) Fail(file, "the fmt chunk is shorter than 16 bytes");
    std::uint16_t tag = FormatTag(file, chunk);
    Format f{Le16(&chunk[2]), int(Le32(&chunk[4])), Le16(&chunk[14])};
    std::uint16_t blockAlign = Le16(&chunk[12]);
    if (tag != kPcmFormat) Fail(file, "sample format " + std::to_string(tag) + " is not PCM");
    if (f.channels < 1 || f.channels > AudioClip::kMaxChannels)
        Fail(file, std::to_string(f.channels) + " channels; only mono and stereo are read");
    if (f.bits != 8 && f.bits != 16) Fail(file, std::to_string(f.bits) + "-bit samples; only 8 and 16 bits are read");
    if (f.frequency <= 0) Fail(file, "a sample rate of " + std::to_string(Le32(&chunk[4])));
    if (blockAlign != f.channels * f.bits / 8)
        Fail(file, "a block size of " + std::to_string(blockAlign) + " bytes does not fit the format");
    return f;
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(const std::string& file, std::span<const unsigned char> bytes) {
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        Fail(file, "not a WAV file");

    std::span<const unsigned char> fmt, data;
    bool haveFmt = false, haveData = false;
    for (size_t at = 12; at < bytes.size();) {
        // Once the sound is found, what cannot be a whole chunk after it is left alone, as players do: a stray
        // byte, or a chunk cut short by a truncated file.
        if (bytes.size() - at < 8) {
            if (haveFmt && haveData) break;
            Fail(file, "a chunk header is cut off at byte " + std::to_string(at));
        }
        std::string id(bytes.begin() + at, bytes.begin() + at + 4);
        std::uint32_t size = Le32(&bytes[at + 4]);
        at += 8;
        if (size > bytes.size() - at) {
            // A streaming writer leaves the data size at 0xFFFFFFFF, and a truncated file ends inside its data:
            // the sound is what is there.
            if (id == "data") {
                data = bytes.subspan(at);
                haveData = true;
                break;
            }
            if (haveFmt && haveData) break;
            Fail(file, "the " + id + " chunk runs past the end of the file");
        }
        auto body = bytes.subspan(at, size);
        if (id == "fmt ") {
            fmt = body;
            haveFmt = true;
        } else if (id == "data") {
            data = body;
            haveData = true;
        }
        at += size + (size & 1);  // chunks are padded to an even size
    }
    if (!haveFmt) Fail(file, "no fmt chunk");
    if (!haveData) Fail(file, "no data chunk");
    Format f = ReadFormat(file, fmt);

    // A last sample frame cut short (a stray byte) is left out.
    size_t frameBytes = size_t(f.channels * f.bits / 8);
    std::vector<float> samples(data.size() / frameBytes * size_t(f.channels));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = f.bits == 8 ? (float(data[i]) - 128.0f) / 128.0f
                                 : float(std::int16_t(Le16(&data[2 * i]))) / 32768.0f;

    return AudioClip::Create(std::filesystem::path(file).stem().string(), f.channels, f.frequency, std::move(samples));
}

std::shared_ptr<AudioClip> LoadAudioClip(const DataFolder& folder, const std::string& relative) {
    std::filesystem::path path = folder.Resolve(relative);
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) Fail(relative, "cannot be read");
    if (size > kLargestFile) Fail(relative, std::to_string(size) + " bytes is too big for a sound");
    std::vector<unsigned char> bytes(size);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    if (!in || in.gcount() != std::streamsize(size)) Fail(relative, "cannot be read");
    auto clip = DecodeWav(relative, bytes);
    clip->path = relative;
    return clip;
}

std::shared_ptr<AudioClip> SharedAudioClip(const std::string& relative) {
    return AssetRegistry::Instance().Load<AudioClip>(DataFolder::Current(), relative);
}

[[maybe_unused]] const bool registered = AssetRegistry::Instance().Register<AudioClip>("AudioClip", LoadAudioClip);

}  // namespace engine
