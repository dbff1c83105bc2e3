/*
 * Passes each message to stderr and to the installed sinks, all kept in one mutex-guarded table.
 * The Log functions and LogException funnel into Write, and LogCapture is itself a sink for as
 * long as it lives.
 */
#include "engine/core/debug.hpp"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// mutex guards the other members. Ids count up from 1 and are not reused after a removal.
struct SinkTable {
    std::mutex mutex;
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool stderrEnabled = true;
};

SinkTable& Table() {
    static SinkTable table;
    return table;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Log: return "";
        case LogType::Warning: return "warning: ";
        case LogType::Error: return "error: ";
        case LogType::Exception: return "exception: ";
    }
    return "";
}

}  // namespace

void Debug::Write(LogType type, std::string_view message) {
    // Sinks are copied under the lock and called after it is released. The mutex is not recursive,
    // so a sink that logs or adds another sink would otherwise deadlock.
    std::vector<LogSink> sinks;
    bool toStderr;
    {
        auto& t = Table();
        std::lock_guard lock(t.mutex);
        for (auto& [id, sink] : t.sinks) sinks.push_back(sink);
        toStderr = t.stderrEnabled;
    }
    // A string_view need not end in a null character, so the length is passed as the precision.
    if (toStderr) std::fprintf(stderr, "%s%.*s\n", Prefix(type), int(message.size()), message.data());
    for (auto& sink : sinks) sink(type, message);
}

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogType::Error, m); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what()); }

void Debug::LogException(std::exception_ptr e) {
    try {
        // Rethrowing is the way to reach the exception behind the pointer; e must not be null.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        LogException(ex);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

int Debug::AddSink(LogSink sink) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    int id = t.nextId++;
    t.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    // An id that is not in the table removes nothing.
    std::erase_if(t.sinks, [id](auto& s) { return s.first == id; });
}

void Debug::SetStderrEnabled(bool enabled) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    t.stderrEnabled = enabled;
}

// The sink holds this, which is why copying is disabled. entries_ is declared before sink_ and so
// exists before the first message can arrive. The text is copied because the view need not outlast
// the call.
LogCapture::LogCapture()
    : sink_(Debug::AddSink([this](LogType type, std::string_view m) { entries_.push_back({type, std::string(m)}); })) {}

LogCapture::~LogCapture() { Debug::RemoveSink(sink_); }

bool LogCapture::Contains(std::string_view text) const {
    for (auto& e : entries_)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    for (auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogType type) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& e : entries_) n += e.type == type;
    return n;
}

}  // namespace engine
