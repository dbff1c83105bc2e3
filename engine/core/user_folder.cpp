/*
 * Works out the folder for this user's files and tries to create it at each request. A folder
 * stored by Set wins over the default, which is built from the environment, with the password
 * database as the last source of the home folder.
 */
#include "engine/core/user_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/debug.hpp"

namespace engine {
namespace {

std::filesystem::path& ChosenFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME is treated like an unset one.
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry ? entry->pw_dir : "";
}

std::filesystem::path DefaultFolder() {
    // Relative XDG paths are to be ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && std::filesystem::path(data).is_absolute()) return std::filesystem::path(data) / "ambrix";
    return HomeFolder() / ".local" / "share" / "ambrix";
}

}  // namespace

std::filesystem::path UserFolder::Path() {
    std::filesystem::path folder = ChosenFolder().empty() ? DefaultFolder() : ChosenFolder();
    std::error_code error;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is no error.
    std::filesystem::create_directories(folder, error);
    if (error) Debug::LogError("cannot create the user folder " + folder.string() + ": " + error.message());
    return folder;
}

void UserFolder::Set(std::filesystem::path folder) { ChosenFolder() = std::move(folder); }

}  // namespace engine
