// The scripted-input file of the shell: any text is parsed or refused naming its line, and what parses is
// handed to the input system frame by frame.
#include "engine/core/time.hpp"
#include "engine/host/timed_input.hpp"
#include "tests/fuzz/fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Folder folder("input");
    std::string error;
    auto events = engine::host::ParseTimedInput(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!events) return 0;
    engine::host::TimedInput input(std::move(*events));
    for (int frame = 0; frame < 8; ++frame) {
        engine::Time::unscaledTime = float(frame);
        engine::InputFrame polled;
        input.Poll(polled);
    }
    engine::Time::unscaledTime = 0;
    return 0;
}
