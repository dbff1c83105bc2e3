#pragma once
// The game data folder: every data file is named by a path relative to it, and no path may reach outside it.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// A data file or path that cannot be used; the message names the file and the problem.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // The folder the running game reads its data from (set when the manifest is opened).
    static const DataFolder& Current();
    static void SetCurrent(DataFolder folder);

    const std::filesystem::path& root() const { return root_; }

    // The file of a relative data path. Empty and absolute paths, and paths with a ".." part, are refused
    // (DataError), so data can never name a file outside the folder.
    std::filesystem::path Resolve(const std::string& relative) const;
    bool Exists(const std::string& relative) const;
    // The parsed JSON object of a data file whose "format" this build reads (1 to newestFormat).
    // Unreadable, malformed and newer files are refused with a DataError.
    nlohmann::json ReadJson(const std::string& relative, int newestFormat) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
