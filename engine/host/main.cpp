/*
 * Parses the command line, answers help and version itself, and otherwise returns the status of
 * `RunHost`.
 */
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/host/host_app.hpp"
#include "engine/host/options.hpp"

int main(int argc, char** argv) {
    // Writing to a closed pipe then fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = engine::host::ParseOptions(args, error);
    if (!options) {
        std::cerr << error << "\n" << engine::host::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << engine::host::kUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "ambrix " << AMBRIX_VERSION << "\n";
        return 0;
    }
    std::error_code ec;
    // If the link cannot be resolved, the current folder serves as the program's.
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    return engine::host::RunHost(*options, ec ? std::filesystem::current_path() : exe.parent_path(), std::cerr);
}
