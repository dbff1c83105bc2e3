/*
 * Builds small WAV files in memory, passes them to DecodeWav and checks either the clip or the
 * error text that comes back. Fmt and ExtensibleFmt make the format chunk, Chunk frames a body
 * with its id and size, and Riff wraps the finished chunks, so a case can spoil one field and
 * leave the rest well formed. The later tests read through a DataFolder on disk instead: first
 * files written to a temporary folder, then the sounds in the assets folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/wav_file.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;

namespace {

// Writes the lowest byte first and drops whatever lies above the requested width: Le(16384, 2)
// gives the bytes 00 40. `bytes` may be at most 4, because shifting a 32-bit value by 32 is
// undefined.
std::string Le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// The size field counts the body without its pad byte. Chunk("LIST", "abc") stores size 3 but
// takes 12 bytes: 8 of header, 3 of body and 1 of padding. The id must be four characters long or
// the size field moves.
std::string Chunk(const std::string& id, const std::string& body) {
    return id + Le(std::uint32_t(body.size()), 4) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

// A negative `blockAlign` means that it is worked out from the other values, so 2 channels of 16
// bits give 4 bytes a frame. Passing it explicitly lets a test make it disagree with them. The
// body comes to 16 bytes.
std::string Fmt(int channels, int rate, int bits, int tag = 1, int blockAlign = -1) {
    if (blockAlign < 0) blockAlign = channels * bits / 8;
    return Chunk("fmt ", Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * blockAlign, 4) + Le(blockAlign, 2) +
                             Le(bits, 2));
}

// A WAVE_FORMAT_EXTENSIBLE fmt chunk whose sub-format GUID carries `subFormat`.
std::string ExtensibleFmt(int channels, int rate, int bits, int subFormat) {
    const int blockAlign = channels * bits / 8;
    // Built from a list of chars because a string literal would end at its first zero byte. These
    // 14 bytes follow the two of `subFormat` to fill the 16-byte GUID.
    const std::string guidTail = {0, 0, 0, 0, 0x10, 0, char(0x80), 0, 0, char(0xAA), 0, 0x38, char(0x9B), 0x71};
    // The 22 is the size of what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of
    // GUID. With the 16 basic bytes and the size field itself, the body is 40 bytes long.
    return Chunk("fmt ", Le(0xFFFE, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * blockAlign, 4) + Le(blockAlign, 2) +
                             Le(bits, 2) + Le(22, 2) + Le(bits, 2) + Le(channels == 2 ? 3 : 4, 4) + Le(subFormat, 2) +
                             guidTail);
}

// The 4 accounts for the "WAVE" tag. Bytes that a test appends after this call lie beyond the
// declared size, which is how the cut-off and overlong files below are made.
std::string Riff(const std::string& chunks) { return "RIFF" + Le(std::uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks; }

// The fixed path matters to the checks: the clip takes its name "test" from it, and error messages
// start with it.
std::shared_ptr<AudioClip> Decode(const std::string& bytes) {
    return DecodeWav("sounds/test.wav", {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// A file that decodes yields "(decoded)", which matches none of the expected messages, so a bad
// file that is accepted still fails its case. Exceptions other than DataError pass through to the
// test.
std::string DecodeError(const std::string& bytes) {
    try {
        Decode(bytes);
    } catch (const DataError& e) {
        return e.what();
    }
    return "(decoded)";
}

}  // namespace

TEST(WavFile, SixteenBitMonoSamplesAreScaledToPlusMinusOne) {
    // 0x8000 reads as -32768 in signed 16 bits. Dividing by 32768 maps it to exactly -1, while the
    // largest sample, 32767, stays just below 1.
    std::string data = Le(0, 2) + Le(16384, 2) + Le(0x8000, 2) + Le(32767, 2);
    auto clip = Decode(Riff(Fmt(1, 22050, 16) + Chunk("data", data)));
    EXPECT_EQ(clip->name, "test");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    ASSERT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 22050);
    EXPECT_EQ(clip->data(), (std::vector<float>{0.0f, 0.5f, -1.0f, 32767.0f / 32768}));
}

TEST(WavFile, EightBitStereoIsUnsignedAroundTheMiddle) {
    // Two interleaved stereo frames. Each byte maps to (value - 128) / 128, so 192 becomes 0.5 and
    // 255 becomes 127/128. samples() counts frames, hence 2 for these four values.
    std::string data = {char(128), char(0), char(192), char(255)};
    auto clip = Decode(Riff(Fmt(2, 11025, 8) + Chunk("data", data)));
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 11025);
    ASSERT_EQ(clip->samples(), 2);
    EXPECT_EQ(clip->data(), (std::vector<float>{0.0f, -1.0f, 0.5f, 127.0f / 128}));
}

TEST(WavFile, OtherChunksAreSkippedWithTheirPadding) {
    // An odd-sized chunk carries a pad byte; reading it as data would shift every sample by one byte.
    std::string data = Le(16384, 2);
    // Both extra chunks have odd bodies, one ahead of the format and one ahead of the data, so a
    // missed pad byte would spoil the search for either.
    auto clip = Decode(Riff(Chunk("LIST", "abc") + Fmt(1, 8000, 16) + Chunk("cue ", "x") + Chunk("data", data)));
    ASSERT_EQ(clip->samples(), 1);
    EXPECT_FLOAT_EQ(clip->data()[0], 0.5f);
}

TEST(WavFile, MalformedFilesAreRefusedNamingTheFileAndTheProblem) {
    const std::string two = Le(0, 2) + Le(0, 2);
    // In the block size case the header says 2 bytes where 16-bit stereo needs 4. In the last case
    // substr(8) strips the id and size from a plain chunk, leaving its 16-byte body, and the tag
    // is then overwritten to claim the extensible layout. The double space in "fmt  chunk" comes
    // from the chunk id, which ends in a space.
    struct Case {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"empty", "", "not a WAV file"},
        {"another format", "RIFF" + Le(4, 4) + "AVI ", "not a WAV file"},
        {"no fmt chunk", Riff(Chunk("data", two)), "no fmt chunk"},
        {"no data chunk", Riff(Fmt(1, 44100, 16)), "no data chunk"},
        {"short fmt", Riff(Chunk("fmt ", "1234") + Chunk("data", two)), "shorter than 16 bytes"},
        {"float samples", Riff(Fmt(1, 44100, 32, 3) + Chunk("data", two)), "sample format 3 is not PCM"},
        {"three channels", Riff(Fmt(3, 44100, 16) + Chunk("data", two + two + two)), "3 channels"},
        {"24-bit", Riff(Fmt(1, 44100, 24) + Chunk("data", "abc")), "24-bit samples"},
        {"rate 0", Riff(Fmt(1, 0, 16) + Chunk("data", two)), "a sample rate of 0"},
        {"wrong block size", Riff(Fmt(2, 44100, 16, 1, 2) + Chunk("data", two)), "block size of 2 bytes"},
        {"fmt past the end", Riff("") + "fmt " + Le(1000, 4) + two, "fmt  chunk runs past the end"},
        {"chunk past the end before the data", Riff(Fmt(1, 44100, 16)) + "LIST" + Le(1000, 4) + two,
         "LIST chunk runs past the end"},
        {"cut chunk header", Riff(Fmt(1, 44100, 16)) + "dat", "chunk header is cut off"},
        {"extensible float", Riff(ExtensibleFmt(1, 44100, 32, 3) + Chunk("data", two + two)), "sample format 3 is not PCM"},
        {"extensible 24-bit", Riff(ExtensibleFmt(1, 44100, 24, 1) + Chunk("data", "abc")), "24-bit samples"},
        {"extensible four channels", Riff(ExtensibleFmt(4, 44100, 16, 1) + Chunk("data", two + two + two + two)),
         "4 channels"},
        {"extensible rate 0", Riff(ExtensibleFmt(1, 0, 16, 1) + Chunk("data", two)), "a sample rate of 0"},
        {"extensible cut short", Riff(Chunk("fmt ", Fmt(1, 44100, 16).substr(8).replace(0, 2, Le(0xFFFE, 2))) +
                                      Chunk("data", two)),
         "extensible fmt chunk is shorter than 40 bytes"},
    };
    for (const Case& c : cases) {
        std::string error = DecodeError(c.bytes);
        // rfind with position 0 matches only at the start, so the path has to open the message,
        // while the problem may be named anywhere in it.
        EXPECT_EQ(error.rfind("sounds/test.wav: ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavFile, FilesThatCommonToolsWriteAreRead) {
    const std::string samples = Le(16384, 2) + Le(0xC000, 2);  // 0.5, -0.5
    // A data chunk that claims more than the file holds gives the samples that are there, and
    // incomplete frames at the end are dropped: 6 bytes of 16-bit stereo make one 4-byte frame.
    // Damage after the data does not matter either, unlike the overrunning chunks ahead of it in
    // the previous test.
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        std::vector<float> data;
    } cases[] = {
        {"extensible 16-bit PCM", Riff(ExtensibleFmt(2, 44100, 16, 1) + Chunk("data", samples)), 2, {0.5f, -0.5f}},
        {"a streaming writer's data size", Riff(Fmt(1, 44100, 16)) + "data" + Le(0xFFFFFFFF, 4) + samples, 1,
         {0.5f, -0.5f}},
        {"a truncated file", Riff(Fmt(1, 44100, 16)) + "data" + Le(1000, 4) + samples, 1, {0.5f, -0.5f}},
        {"a stray byte in the data", Riff(Fmt(1, 44100, 16) + Chunk("data", samples + "x")), 1, {0.5f, -0.5f}},
        {"a stereo frame cut short", Riff(Fmt(2, 44100, 16) + Chunk("data", samples + Le(0, 2))), 2, {0.5f, -0.5f}},
        {"a stray byte after the data", Riff(Fmt(1, 44100, 16) + Chunk("data", samples)) + "x", 1, {0.5f, -0.5f}},
        {"a chunk cut short after the data", Riff(Fmt(1, 44100, 16) + Chunk("data", samples)) + "LIST" + Le(99, 4), 1,
         {0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<AudioClip> clip;
        // The streamed DecodeError runs only if this assertion fails. It decodes the same bytes
        // again to show the reason.
        ASSERT_NO_THROW(clip = Decode(c.bytes)) << DecodeError(c.bytes);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->data(), c.data);
    }
}

TEST(WavFile, LoadReadsFromTheDataFolderAndRefusesPathsOutsideIt) {
    engine_test::TempFolder temp;
    std::filesystem::create_directories(temp / "sounds");
    temp.Write("sounds/beep.wav", Riff(Fmt(1, 44100, 16) + Chunk("data", Le(16384, 2))));
    temp.Write("sounds/broken.wav", "RIFF");
    DataFolder folder(temp.path());

    auto clip = LoadAudioClip(folder, "sounds/beep.wav");
    EXPECT_EQ(clip->name, "beep");
    EXPECT_EQ(clip->path, "sounds/beep.wav");
    EXPECT_EQ(clip->ToString(), "beep (AudioClip)");

    auto errorOf = [&](const std::string& path) -> std::string {
        try {
            LoadAudioClip(folder, path);
        } catch (const DataError& e) {
            return e.what();
        }
        return "(loaded)";
    };
    EXPECT_EQ(errorOf("sounds/broken.wav"), "sounds/broken.wav: not a WAV file");
    EXPECT_EQ(errorOf("sounds/missing.wav"), "sounds/missing.wav: cannot be read");
    // A missing file raises a DataError too, so only the wording shows that the path itself was
    // refused.
    EXPECT_NE(errorOf("../beep.wav").find("may not leave the data folder"), std::string::npos);
}

TEST(WavFile, SharedClipIsReadOnceFromTheCurrentDataFolder) {
    engine_test::TempFolder temp;
    temp.Write("a.wav", Riff(Fmt(1, 44100, 16) + Chunk("data", Le(0, 2))));
    // The current folder is shared by the whole process, so it is saved here and put back at the
    // end. The checks in between use EXPECT, which lets a failing test carry on to that line.
    DataFolder previous = DataFolder::Current();
    DataFolder::SetCurrent(DataFolder(temp.path()));
    auto first = SharedAudioClip("a.wav");
    // With the file gone, a second read from disk could not succeed, so the same clip can only
    // come from memory.
    std::filesystem::remove(temp / "a.wav");
    EXPECT_EQ(SharedAudioClip("a.wav"), first) << "answered from memory, the file is not read again";
    EXPECT_THROW(SharedAudioClip("b.wav"), DataError);
    DataFolder::SetCurrent(previous);
}

// The sounds the game ships, as tools/make_sounds.py writes them.
TEST(WavFile, GeneratedSoundsAreShortMonoClipsThatNeverClip) {
    DataFolder assets(std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets");
    struct Sound {
        const char* file;
        float shortest, longest;  // seconds
    } sounds[] = {
        {"sounds/click.wav", 0.01f, 0.1f},         {"sounds/star_pickup.wav", 0.1f, 0.5f},
        {"sounds/skill_pickup.wav", 0.2f, 1.0f},   {"sounds/teleport.wav", 0.2f, 1.0f},
        {"sounds/death.wav", 0.3f, 1.5f},          {"sounds/level_complete.wav", 0.5f, 2.0f},
        {"sounds/switch_press.wav", 0.05f, 0.5f},  {"sounds/door.wav", 0.2f, 1.5f},
        {"sounds/blower_loop.wav", 1.0f, 4.0f},    {"sounds/music_menu.wav", 4.0f, 12.0f},
        {"sounds/music_level_1.wav", 4.0f, 12.0f}, {"sounds/music_level_2.wav", 4.0f, 12.0f},
    };
    for (const Sound& s : sounds) {
        auto clip = LoadAudioClip(assets, s.file);
        EXPECT_EQ(clip->channels(), 1) << s.file;
        EXPECT_EQ(clip->frequency(), 22050) << s.file;
        EXPECT_GE(clip->length(), s.shortest) << s.file;
        EXPECT_LE(clip->length(), s.longest) << s.file;
        float peak = 0;
        // The absolute value makes troughs count as much as crests: a clip whose lowest sample is
        // -0.6 and highest 0.4 has a peak of 0.6.
        for (float v : clip->data()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.3f) << s.file << " is nearly silent";
        EXPECT_LT(peak, 0.95f) << s.file << " reaches full scale";
    }
}
