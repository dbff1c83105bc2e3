/*
 * Loads the build manifest and later puts its settings into the engine. Read gathers the build
 * list and the player settings into a Manifest, and nothing reaches the world, the input or the
 * application until Apply. The helpers below pass a field path along, so that Fail can throw a
 * DataError that names the file and the exact member; the first such error ends the reading. Other
 * code can join in through a settings hook, which Apply calls at its end.
 */
#include "engine/scene/manifest.hpp"

#include <algorithm>

#include "engine/core/application.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/scene/json_field_reader.hpp"
#include "engine/scene/json_values.hpp"

namespace engine {
namespace {

using nlohmann::json;

// Layers below this number cannot be named in the manifest, and Apply leaves their names alone.
constexpr int kFirstUserLayer = 8;

// The list is a static inside the function, so it is built on first use. A hook can therefore be
// added during static initialisation of another source file, whatever the order.
std::vector<Manifest::SettingsHook>& SettingsHooks() {
    static std::vector<Manifest::SettingsHook> hooks;
    return hooks;
}

// Being noreturn, it lets callers go on as if the check had passed, and lets LayerIndex end
// without a return.
[[noreturn]] void Fail(const std::string& field, const std::string& problem) {
    throw DataError(std::string(Manifest::kFile) + ": " + field + ": " + problem);
}

// The member's value checked by `is`, or null when it is left out.
const json* Member(const json& object, const char* key, const std::string& field, bool (json::*is)() const noexcept,
                   const char* expected) {
    // Leaving a member out is no error here; the caller decides. ReadBuildList insists on its
    // list, while ReadSettings keeps the default. An explicit null is not the same as leaving it
    // out: it goes through the check and fails it.
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!((*it).*is)()) Fail(field, std::string("expected ") + expected);
    return &*it;
}

std::string Text(const json& j, const std::string& field) {
    if (!j.is_string() || j.get<std::string>().empty()) Fail(field, "expected a name");
    return j.get<std::string>();
}

template <class T>
void ReadNumber(const json& object, const char* key, const std::string& path, T& out) {
    auto is = std::is_integral_v<T> ? &json::is_number_integer : &json::is_number;
    if (const json* j = Member(object, key, path + key, is, std::is_integral_v<T> ? "a whole number" : "a number"))
        out = j->get<T>();
}

// The order of the file is kept, because an entry's position is the number BuildIndex returns. The
// list must be present but may be empty.
std::vector<BuildEntry> ReadBuildList(const json& root, const DataFolder& folder) {
    const json* list = Member(root, "buildList", "buildList", &json::is_array, "an array of {\"name\", \"file\"}");
    if (!list) Fail("buildList", "missing (the scenes of the build, in order)");
    std::vector<BuildEntry> entries;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string field = "buildList[" + std::to_string(i) + "]";
        const json& item = (*list)[i];
        if (!item.is_object() || !item.contains("name") || !item.contains("file"))
            Fail(field, R"(expected {"name": "SceneName", "file": "scenes/file.json"})");
        BuildEntry entry{Text(item["name"], field + ".name"), Text(item["file"], field + ".file")};
        // Called only for its check, the result is dropped. A path the folder refuses is thus
        // reported with its place in the manifest when the manifest is read, not when the scene is
        // loaded.
        try {
            folder.Resolve(entry.file);
        } catch (const DataError& e) {
            Fail(field + ".file", e.what());
        }
        // Names must be unique because BuildIndex stops at the first match and would never reach a
        // second entry of the same name.
        for (const BuildEntry& earlier : entries)
            if (earlier.name == entry.name) Fail(field + ".name", "\"" + entry.name + "\" is in the build list twice");
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A layer of a collision pair: a user layer's name or any layer's number.
int LayerIndex(const PlayerSettings& settings, const json& layer, const std::string& field) {
    if (layer.is_number_integer() && layer >= 0 && layer <= 31) return layer.get<int>();
    auto it = layer.is_string() ? std::find(settings.layers.begin(), settings.layers.end(), layer.get<std::string>())
                                : settings.layers.end();
    // The empty name is ruled out because unnamed layers are stored as empty strings, and it would
    // match the first of them.
    if (layer.is_string() && !layer.get<std::string>().empty() && it != settings.layers.end())
        return int(it - settings.layers.begin());
    Fail(field, layer.dump() + " is neither a user layer of \"layers\" nor a layer number 0 to 31");
}

// Axes are read through the same field reader as components. Its error callback throws through
// Fail, so the first bad value stops the reading, while an unknown member is only logged. A
// message names the full path, such as playerSettings.axes[0].name.
InputAxis ReadAxis(const json& item, const std::string& field) {
    if (!item.is_object()) Fail(field, "expected an object");
    InputAxis axis;
    auto fail = [&](const std::string& member, const std::string& problem) { Fail(field + "." + member, problem); };
    auto warn = [&](const std::string& member, const std::string& problem) {
        Debug::LogWarning(std::string(Manifest::kFile) + ": " + field + "." + member + ": " + problem);
    };
    JsonFieldReader reader(item, fail, warn);
    axis.Fields(reader);
    reader.ReportUnknownMembers();
    // A missing name is not reported by the reader, which just keeps the default, so it is checked
    // here.
    if (axis.name.empty()) Fail(field + ".name", "expected a name");
    return axis;
}

PlayerSettings ReadSettings(const json& root) {
    PlayerSettings settings;
    const json* s = Member(root, "playerSettings", "playerSettings", &json::is_object, "an object");
    // The whole block is optional, and so is each member of it: what is left out keeps the value
    // PlayerSettings starts with.
    if (!s) return settings;
    const std::string at = "playerSettings.";
    ReadNumber(*s, "targetFrameRate", at, settings.targetFrameRate);
    ReadNumber(*s, "runInBackground", at, settings.runInBackground);
    if (const json* tags = Member(*s, "tags", at + "tags", &json::is_array, "an array of names"))
        for (size_t i = 0; i < tags->size(); ++i) settings.tags.push_back(Text((*tags)[i], at + "tags[" + std::to_string(i) + "]"));
    // Read before the ignored collisions, since LayerIndex looks their names up in
    // settings.layers.
    if (const json* layers = Member(*s, "layers", at + "layers", &json::is_object, R"(an object {"LayerName": 8, ...})"))
        for (auto& [name, index] : layers->items()) {
            std::string field = at + "layers." + name;
            if (!index.is_number_integer() || index < kFirstUserLayer || index > 31)
                Fail(field, "expected a user layer number, 8 to 31");
            // Two names for one number are refused: with {"Boss": 9, "Enemy": 9} the second one
            // visited fails, because layer 9 already has a name.
            if (!settings.layers[index.get<int>()].empty()) Fail(field, "layer " + index.dump() + " is named twice");
            settings.layers[index.get<int>()] = name;
        }
    if (const json* sorting = Member(*s, "sortingLayers", at + "sortingLayers", &json::is_array, "an array of names")) {
        // The file's list replaces the default one instead of adding to it. ["Background",
        // "Actors"] ends up as Default, Background, Actors, while a list that names "Default"
        // itself keeps it where it stands.
        settings.sortingLayers.clear();
        for (size_t i = 0; i < sorting->size(); ++i) {
            std::string field = at + "sortingLayers[" + std::to_string(i) + "]";
            std::string name = Text((*sorting)[i], field);
            if (std::count(settings.sortingLayers.begin(), settings.sortingLayers.end(), name))
                Fail(field, "\"" + name + "\" is listed twice");
            settings.sortingLayers.push_back(std::move(name));
        }
        // Renderers are on "Default" until told otherwise, so it is always a layer.
        if (!std::count(settings.sortingLayers.begin(), settings.sortingLayers.end(), "Default"))
            settings.sortingLayers.insert(settings.sortingLayers.begin(), "Default");
    }
    if (const json* pairs = Member(*s, "ignoredLayerCollisions", at + "ignoredLayerCollisions", &json::is_array,
                                   "an array of layer name pairs"))
        for (size_t i = 0; i < pairs->size(); ++i) {
            std::string field = at + "ignoredLayerCollisions[" + std::to_string(i) + "]";
            const json& pair = (*pairs)[i];
            if (!pair.is_array() || pair.size() != 2) Fail(field, R"(expected ["LayerA", "LayerB"])");
            int a = LayerIndex(settings, pair[0], field);
            int b = LayerIndex(settings, pair[1], field);
            settings.physics.IgnoreLayerCollision(a, b);
        }
    // Looked up without Member because ReadVector2 already checks type, count and range in one go.
    if (auto it = s->find("gravity"); it != s->end()) {
        auto gravity = ReadVector2(*it);
        if (!gravity) Fail(at + "gravity", "expected [x, y]");
        settings.physics.gravity = *gravity;
    }
    if (const json* axes = Member(*s, "axes", at + "axes", &json::is_array, "an array of axes"))
        for (size_t i = 0; i < axes->size(); ++i) settings.axes.push_back(ReadAxis((*axes)[i], at + "axes[" + std::to_string(i) + "]"));
    return settings;
}

}  // namespace

// The match is exact and -1 means the name is not in the build list, so check the result before
// using it as an index.
int Manifest::BuildIndex(std::string_view name) const {
    for (size_t i = 0; i < buildList.size(); ++i)
        if (buildList[i].name == name) return int(i);
    return -1;
}

Manifest Manifest::Read(const DataFolder& folder) {
    // Checked first so that a folder without a manifest gets a message naming the folder and the
    // file it lacks.
    if (!folder.Exists(kFile))
        throw DataError("the data folder " + folder.root().string() + " has no " + kFile + " (the build manifest)");
    json root = folder.ReadJson(kFile, kFormat);
    Manifest manifest;
    manifest.buildList = ReadBuildList(root, folder);
    manifest.settings = ReadSettings(root);
    return manifest;
}

void Manifest::Apply(World& world) const {
    // A tag the world already has is not added again, so applying the same manifest twice leaves
    // no duplicates.
    for (const std::string& tag : settings.tags)
        if (std::find(world.tags.begin(), world.tags.end(), tag) == world.tags.end()) world.tags.push_back(tag);
    // A layer the manifest does not name keeps the name the world has for it.
    for (int i = kFirstUserLayer; i < 32; ++i)
        if (!settings.layers[i].empty()) world.layers[i] = settings.layers[i];
    // Replaced as a whole: gravity and the ignored pairs come from the manifest even when it only
    // holds their defaults.
    world.Subsystem<Physics2D>().settings = settings.physics;
    Input::SetAxes(settings.axes);
    Application::targetFrameRate = settings.targetFrameRate;
    Application::runInBackground = settings.runInBackground;
    // Hooks run last, in the order they were added, so they find the world, physics, input and
    // application already set.
    for (SettingsHook hook : SettingsHooks()) hook(settings);
}

// The result is always true; it allows the call to initialise a static variable, which registers
// the hook before main.
bool Manifest::AddSettingsHook(SettingsHook hook) {
    SettingsHooks().push_back(hook);
    return true;
}

}  // namespace engine
