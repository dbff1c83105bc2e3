#pragma once
// Crash reporting: once initialised, a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or
// std::terminate writes a short report (project, version, reason) to crash_report.txt in the user folder.
// The first report of a run wins: the abort that ends a terminate does not overwrite it.
#include <filesystem>
#include <string>

namespace engine {

class CrashReporting {
public:
    // The report texts are made here, so the signal handler only has to write(2) them.
    static void Init(const std::string& projectId, const std::string& version, const std::string& text);

    // What Init was given last; empty before it.
    static bool initialised();
    static const std::string& projectId();
    static const std::string& version();
    static const std::string& text();

    static std::filesystem::path ReportFile();
};

}  // namespace engine
