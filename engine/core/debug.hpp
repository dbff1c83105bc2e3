#pragma once
// Engine log. Every message goes to each installed sink; stderr is installed by default.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

using LogSink = std::function<void(LogType, std::string_view)>;

struct Debug {
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::exception_ptr e);

    static void Write(LogType type, std::string_view message);
    // Returns an id for RemoveSink. Sinks are called on the calling thread.
    static int AddSink(LogSink sink);
    static void RemoveSink(int id);
    static void SetStderrEnabled(bool enabled);
};

// Collects every message while alive; tests read what the code logged.
class LogCapture {
public:
    struct Entry {
        LogType type;
        std::string message;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    int Count(LogType type) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    int sink_;
};

}  // namespace engine
