// The WAV reader: any bytes decode to a clip or are refused with a data error.
#include "engine/audio/wav_file.hpp"
#include "tests/fuzz/fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Folder folder("wav");
    try {
        engine::DecodeWav("fuzz.wav", std::span<const unsigned char>(data, size));
    } catch (const engine::DataError&) {
    }
    return 0;
}
