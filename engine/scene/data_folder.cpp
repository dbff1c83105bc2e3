/*
 * Turns relative data paths into files under one root and reads versioned JSON from them. Exists
 * and ReadJson both go through Resolve, so a refused path throws before the disk is touched.
 * Current and SetCurrent share one folder, whose root is empty until it is set.
 */
#include "engine/scene/data_folder.hpp"

#include <fstream>
#include <iterator>

namespace engine {
namespace {
// A local static is built on first use, so static initialisers elsewhere can call this in any
// order.
DataFolder& CurrentFolder() {
    static DataFolder folder;
    return folder;
}
}  // namespace

const DataFolder& DataFolder::Current() { return CurrentFolder(); }

void DataFolder::SetCurrent(DataFolder folder) { CurrentFolder() = std::move(folder); }

std::filesystem::path DataFolder::Resolve(const std::string& relative) const {
    std::filesystem::path path(relative);
    if (relative.empty()) throw DataError("an empty data path");
    // Joining an absolute path would discard root_. On Windows "C:x" has a root name without being
    // absolute, hence the separate tests.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory())
        throw DataError(relative + ": data paths are relative to the data folder");
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused even though it would
    // stay inside.
    for (const auto& part : path)
        if (part == "..") throw DataError(relative + ": data paths may not leave the data folder");
    return root_ / path;
}

bool DataFolder::Exists(const std::string& relative) const {
    // A failed status query answers false instead of throwing.
    std::error_code ignored;
    return std::filesystem::is_regular_file(Resolve(relative), ignored);
}

nlohmann::json DataFolder::ReadJson(const std::string& relative, int newestFormat) const {
    std::ifstream in(Resolve(relative), std::ios::binary);
    if (!in) throw DataError(relative + ": cannot be read");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond double range
        throw DataError(relative + ": not valid JSON (" + e.what() + ")");
    }
    if (!document.is_object()) throw DataError(relative + ": expected a JSON object");
    auto format = document.find("format");
    // The number must be written as an integer: 1 passes, 1.0 and "1" do not.
    if (format == document.end() || !format->is_number_integer())
        throw DataError(relative + ": format: missing (a whole number, the version of the file's layout)");
    int version = format->get<int>();
    if (version < 1) throw DataError(relative + ": format: must be 1 or more");
    // An older layout would be upgraded here, one version at a time; every reader is at its first version.
    if (version > newestFormat)
        throw DataError(relative + ": format " + std::to_string(version) + " is newer than this build reads (up to " +
                        std::to_string(newestFormat) + "); update the game to load it");
    return document;
}

}  // namespace engine
