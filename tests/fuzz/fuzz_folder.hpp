#pragma once
// What every fuzz target shares: a scratch folder of its own (the data folder and the user folder of the run)
// and a quiet log, so the fuzzer's speed goes into the readers and not into printing their complaints.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/user_folder.hpp"

namespace fuzz {

class Folder {
public:
    explicit Folder(const std::string& target)
        : path_(std::filesystem::temp_directory_path() / ("ambrix-fuzz-" + target + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "user");
        engine::UserFolder::Set(path_ / "user");
        engine::Debug::SetStderrEnabled(false);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

    void Write(const std::string& relative, const uint8_t* data, size_t size) const {
        std::filesystem::create_directories((path_ / relative).parent_path());
        std::ofstream(path_ / relative, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

private:
    std::filesystem::path path_;
};

}  // namespace fuzz
