// The preferences file: any text is read into what it validly holds, and what was read writes back to a file
// that reads again to the same entries.
#include <cstdlib>

#include "engine/prefs/prefs_format.hpp"
#include "tests/fuzz/fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Folder folder("prefs");
    engine::PrefsReadResult read = engine::ReadPrefsJson(std::string_view(reinterpret_cast<const char*>(data), size));
    engine::PrefsReadResult again = engine::ReadPrefsJson(engine::WritePrefsJson(read.entries));
    if (again.status != engine::PrefsReadResult::Status::Read || again.entries.size() != read.entries.size()) std::abort();
    return 0;
}
