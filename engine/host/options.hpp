#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine::host {

struct Options {
    std::string dataDir;      // empty: the data folder installed next to the executable
    std::string userDir;      // empty: the user's data folder
    std::string cloudDir;     // empty: "cloud" in the user folder
    int level = 0;            // 0: the first scene of the build list
    bool headless = false;
    int frames = 0;           // 0: run until quit
    float fixedDt = 0;        // 0: real time
    std::string inputFile;
    std::string traceFile;
    std::string screenshotFile;
    bool version = false;
    bool help = false;
};

extern const char* const kUsage;

// The options, or nullopt with `error` set when the command line is wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace engine::host
