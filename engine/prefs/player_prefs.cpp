/*
 * Holds the one store behind the static calls. It is loaded at the first access, and again at the
 * first access after UseFile clears `loaded`.
 */
#include "engine/prefs/player_prefs.hpp"

#include "engine/core/file_writer.hpp"
#include "engine/core/user_folder.hpp"

namespace engine {
namespace {

struct Shared {
    PrefsStore store;
    std::filesystem::path file;
    bool loaded = false;
};

// A function-local static is built on first call, so static initialisation order does not matter.
Shared& State() {
    static Shared shared;
    return shared;
}

}  // namespace

void PlayerPrefs::UseFile(std::filesystem::path file) {
    FileWriter::Flush();
    State().file = std::move(file);
    State().loaded = false;
}

PrefsStore& PlayerPrefs::Store() {
    Shared& shared = State();
    if (!shared.loaded) {
        shared.store.UseFileWriter();
        shared.store.Load(shared.file.empty() ? UserFolder::Path() / "prefs.json" : shared.file);
        shared.loaded = true;
    }
    return shared.store;
}

}  // namespace engine
