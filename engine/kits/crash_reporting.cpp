/*
 * Writes a short crash report when a fatal signal arrives or std::terminate runs. Init does the
 * work that needs memory: it builds one finished report for each signal, copies the file path into
 * a fixed buffer and installs the handlers once. At a crash, both handlers go through WriteReport,
 * which writes a single report per run, and then pass control on to whatever was installed before
 * them.
 */
#include "engine/kits/crash_reporting.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/user_folder.hpp"

namespace engine {
namespace {

struct FatalSignal {
    int number;
    const char* reason;
};

// An index into this table is also the index into signalReports and previousActions.
constexpr FatalSignal kFatalSignals[] = {
    {SIGSEGV, "SIGSEGV (invalid memory access)"},
    {SIGBUS, "SIGBUS (bus error)"},
    {SIGFPE, "SIGFPE (arithmetic error)"},
    {SIGILL, "SIGILL (illegal instruction)"},
    {SIGABRT, "SIGABRT (abort)"},
};
constexpr size_t kSignalCount = std::size(kFatalSignals);

struct Given {
    bool initialised = false;
    std::string projectId;
    std::string version;
    std::string text;
    std::string header;  // the report up to its reason
};

Given& Settings() {
    static Given given;
    return given;
}

// Everything the signal handler touches is made ahead of time and lives in static storage.
struct PreparedReport {
    char text[1024];
    size_t length;
};
PreparedReport signalReports[kSignalCount];
char reportPath[PATH_MAX];
struct sigaction previousActions[kSignalCount];
// This type can be read and written from a signal handler.
volatile sig_atomic_t reported = 0;
std::terminate_handler previousTerminate = nullptr;
bool handlersInstalled = false;
// Lets the handler run after a stack overflow.
alignas(16) char alternateStack[64 * 1024];

// The text is not null-terminated; `length` marks its end. Anything past 1024 bytes is cut off, so
// a text of 1100 bytes loses its last 76.
void Prepare(PreparedReport& report, const std::string& text) {
    report.length = std::min(text.size(), sizeof report.text);
    std::memcpy(report.text, text.data(), report.length);
}

// Async-signal-safe: open(2), write(2) and close(2) only.
void WriteReport(const char* text, size_t length) {
    if (reported) return;
    // Set before the file is opened, so a failed attempt also counts as the run's one report.
    reported = 1;
    int fd = open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // write(2) may take only part of the text: if 120 of 200 bytes go out, the next round sends
    // the remaining 80.
    while (length > 0) {
        ssize_t written = write(fd, text, length);
        if (written <= 0) break;
        text += written;
        length -= size_t(written);
    }
    close(fd);
}

void OnFatalSignal(int number) {
    for (size_t i = 0; i < kSignalCount; ++i)
        if (kFatalSignals[i].number == number) {
            WriteReport(signalReports[i].text, signalReports[i].length);
            // Must come before raise; otherwise the signal would come straight back to this
            // handler.
            sigaction(number, &previousActions[i], nullptr);
            break;
        }
    raise(number);  // delivered to the previous handler once this one returns
}

[[noreturn]] void OnTerminate() {
    std::string reason = "std::terminate";
    // Null when std::terminate was called with no exception being handled; the reason then stays
    // as it is.
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            reason += ", uncaught exception: " + std::string(e.what());
        } catch (...) {
            reason += ", uncaught exception";
        }
    }
    std::string report = Settings().header + reason + "\n";
    WriteReport(report.data(), report.size());
    if (previousTerminate) previousTerminate();
    // Reached when there is no previous handler, or if it returns.
    std::abort();
}

void InstallHandlers() {
    stack_t current{};
    // An alternate stack that is already set up is left in place. The setting belongs to the
    // calling thread only.
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack{};
        stack.ss_sp = alternateStack;
        stack.ss_size = sizeof alternateStack;
        sigaltstack(&stack, nullptr);
    }
    struct sigaction action{};
    action.sa_handler = OnFatalSignal;
    // Without this flag the handler would run on the ordinary stack, which has no room left after
    // an overflow.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kFatalSignals[i].number, &action, &previousActions[i]);
    previousTerminate = std::set_terminate(OnTerminate);
}

}  // namespace

void CrashReporting::Init(const std::string& projectId, const std::string& version, const std::string& text) {
    Given& given = Settings();
    given.initialised = true;
    given.projectId = projectId;
    given.version = version;
    given.text = text;
    given.header = "Ambrix crash report\nproject: " + projectId + "\nversion: " + version + "\nreason: ";
    // Rebuilt at each Init, so the latest project and version are the ones reported.
    for (size_t i = 0; i < kSignalCount; ++i)
        Prepare(signalReports[i], given.header + kFatalSignals[i].reason + "\n");
    std::string path = ReportFile().string();
    std::memset(reportPath, 0, sizeof reportPath);
    // The strict comparison leaves room for the terminating zero. A longer path leaves the buffer
    // empty, so open fails and no report is written.
    if (path.size() < sizeof reportPath) std::memcpy(reportPath, path.data(), path.size());
    // A second installation would save these handlers as the previous ones, and they would then
    // hand control to themselves.
    if (!handlersInstalled) {
        InstallHandlers();
        handlersInstalled = true;
    }
}

bool CrashReporting::initialised() { return Settings().initialised; }
const std::string& CrashReporting::projectId() { return Settings().projectId; }
const std::string& CrashReporting::version() { return Settings().version; }
const std::string& CrashReporting::text() { return Settings().text; }

// Init copies this path, so the handlers keep using the user folder as it was then.
std::filesystem::path CrashReporting::ReportFile() { return UserFolder::Path() / "crash_report.txt"; }

}  // namespace engine
