#include "engine/scene/scene_loader.hpp"

#include <map>

#include "engine/core/debug.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/core/world.hpp"
#include "engine/scene/scene_reader.hpp"

#include "engine/core/event_trace.hpp"

namespace engine {
namespace {

constexpr float kReadProgress = 0.9f;  // an asynchronous load that has read its file waits here to be activated

// A scene file parsed once and kept while the file on disk is still the one that was parsed.
struct ParsedScene {
    std::filesystem::file_time_type written;
    std::uintmax_t size = 0;
    std::shared_ptr<const nlohmann::json> document;
};

struct LoaderState {
    bool open = false;
    Manifest manifest;
    int loadedLevel = -1;
    std::string loadedLevelName;
    int requests = 0;  // LoadLevel calls so far: of the loads waiting for the end of a frame only the last is made
    std::map<int, ParsedScene> parsed;  // by build index
};

LoaderState& State() {
    static LoaderState state;
    return state;
}

// The build index of a name the game asked for, or -1 with the error logged.
int Find(const std::string& name) {
    LoaderState& state = State();
    if (!state.open) {
        Debug::LogError("Level '" + name + "' couldn't be loaded: no data folder is open");
        return -1;
    }
    int index = state.manifest.BuildIndex(name);
    if (index < 0)
        Debug::LogError("Level '" + name + "' couldn't be loaded because it has not been added to the build list");
    return index;
}

// Null when the file cannot be read, with the error logged.
std::shared_ptr<const nlohmann::json> ReadScene(int index) {
    LoaderState& state = State();
    const BuildEntry& entry = state.manifest.buildList[index];
    try {
        std::filesystem::path file = DataFolder::Current().Resolve(entry.file);
        std::error_code error;
        ParsedScene seen{std::filesystem::last_write_time(file, error), 0, nullptr};
        if (!error) seen.size = std::filesystem::file_size(file, error);
        if (auto kept = state.parsed.find(index);
            !error && kept != state.parsed.end() && kept->second.written == seen.written && kept->second.size == seen.size)
            return kept->second.document;
        seen.document = std::make_shared<const nlohmann::json>(DataFolder::Current().ReadJson(entry.file, kSceneFormat));
        if (!error) state.parsed[index] = seen;
        return seen.document;
    } catch (const DataError& e) {
        Debug::LogError("Level '" + entry.name + "' couldn't be loaded: " + e.what());
        return nullptr;
    }
}

void Replace(int index, const nlohmann::json& document) {
    FileWriter::Flush();  // what the old scene saved is on disk before it goes
    LoaderState& state = State();
    World& world = World::Current();
    world.DestroyScene(world.activeScene());
    world.SetActiveScene(world.NewSceneId());
    state.loadedLevel = index;
    state.loadedLevelName = state.manifest.buildList[index].name;
    EventTrace::Record("scene", state.loadedLevelName, "");
    SceneReader(DataFolder::Current(), state.manifest.buildList[index].file).Build(document);
    world.SendLevelWasLoaded(index);
}

void ActivateWhenAllowed(const std::shared_ptr<AsyncOperation>& op, int index, std::shared_ptr<const nlohmann::json> document) {
    World& world = World::Current();
    if (!op->allowSceneActivation) {
        world.Dispatch([op, index, document] { ActivateWhenAllowed(op, index, document); });
        return;
    }
    world.RunAtEndOfFrame([op, index, document] {
        Replace(index, *document);
        op->progress = 1;
        op->isDone = true;
    });
}

}  // namespace

const Manifest& SceneLoader::Open(const std::filesystem::path& dataFolder) {
    DataFolder folder(dataFolder);
    Manifest manifest = Manifest::Read(folder);
    manifest.Apply(World::Current());
    DataFolder::SetCurrent(std::move(folder));
    State() = LoaderState{true, std::move(manifest), -1, "", 0, {}};
    return State().manifest;
}

const Manifest& SceneLoader::manifest() { return State().manifest; }

void SceneLoader::LoadLevel(const std::string& name) {
    if (int index = Find(name); index >= 0) LoadLevel(index);
}

void SceneLoader::LoadLevel(int buildIndex) {
    LoaderState& state = State();
    if (!state.open || buildIndex < 0 || buildIndex >= int(state.manifest.buildList.size())) {
        Debug::LogError("Level " + std::to_string(buildIndex) + " couldn't be loaded because it is not in the build list");
        return;
    }
    int request = ++state.requests;
    World::Current().RunAtEndOfFrame([buildIndex, request] {
        if (request != State().requests) return;
        if (auto document = ReadScene(buildIndex)) Replace(buildIndex, *document);
    });
}

std::shared_ptr<AsyncOperation> SceneLoader::LoadLevelAsync(const std::string& name) {
    int index = Find(name);
    if (index < 0) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    // The file is read at the start of the next frame and the scene replaced at the end of a frame after that,
    // so the operation is never done in the frame that asked.
    World::Current().Dispatch([op, index] {
        auto document = ReadScene(index);
        if (!document) {
            op->progress = 1;
            op->isDone = true;
            return;
        }
        op->progress = kReadProgress;
        ActivateWhenAllowed(op, index, std::move(document));
    });
    return op;
}

int SceneLoader::loadedLevel() { return State().loadedLevel; }

const std::string& SceneLoader::loadedLevelName() { return State().loadedLevelName; }

}  // namespace engine
