/*
 * Turns the argument list into `Options` or a one-line error. Two tables drive the parsing:
 * options that take a value have a setter that stores and checks it, and flags have a pointer to
 * the bool they set. The first mistake ends the parsing, even after `--help`. A repeated option
 * keeps its last value.
 */
#include "engine/host/options.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace engine::host {

const char* const kUsage =
    "usage: ambrix [options]\n"
    "  --data DIR         game data folder (default: the one installed next to the program, else the\n"
    "                     source tree's the program was built from)\n"
    "  --user-dir DIR     folder for preferences and records (default: $XDG_DATA_HOME/ambrix)\n"
    "  --cloud DIR        cloud folder the progress is mirrored to (default: cloud in the user folder);\n"
    "                     a folder that a sync tool shares between machines syncs progress between them\n"
    "  --level N          start level N instead of the first scene\n"
    "  --headless         no window, no sound\n"
    "  --frames N         stop after N frames\n"
    "  --fixed-dt S       step every frame by S seconds (deterministic)\n"
    "  --input FILE       play scripted input (JSON lines: time, phase down/move/up, point)\n"
    "  --trace FILE       write every notification and scene load as JSON lines\n"
    "  --screenshot FILE  save a PNG of the last frame\n"
    "  --version          print the version\n"
    "  --help             print this text\n";

namespace {

bool ParseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12x", "" and " 12" are all refused.
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // `from_chars` also reads "inf" and "nan", which the last test refuses.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    using Setter = std::function<bool(const std::string&)>;
    // A setter answers false for a value out of range. `--frames 0` is refused because 0 already
    // stands for no limit. An empty `--cloud` is an error, while an empty `--data` counts as not
    // given and leads to the default folder.
    const std::map<std::string, Setter> valued = {
        {"--data", [&](const std::string& v) { o.dataDir = v; return true; }},
        {"--user-dir", [&](const std::string& v) { o.userDir = v; return true; }},
        {"--cloud", [&](const std::string& v) { o.cloudDir = v; return !v.empty(); }},
        {"--level", [&](const std::string& v) { return ParseInt(v, o.level) && o.level > 0; }},
        {"--frames", [&](const std::string& v) { return ParseInt(v, o.frames) && o.frames > 0; }},
        {"--fixed-dt", [&](const std::string& v) { return ParseFloat(v, o.fixedDt) && o.fixedDt > 0; }},
        {"--input", [&](const std::string& v) { o.inputFile = v; return true; }},
        {"--trace", [&](const std::string& v) { o.traceFile = v; return true; }},
        {"--screenshot", [&](const std::string& v) { o.screenshotFile = v; return true; }},
    };
    const std::map<std::string, bool*> flags = {
        {"--headless", &o.headless}, {"--version", &o.version}, {"--help", &o.help}};

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto f = flags.find(arg); f != flags.end()) {
            *f->second = true;
            continue;
        }
        auto v = valued.find(arg);
        if (v == valued.end()) {
            error = "unknown option: " + arg;
            return std::nullopt;
        }
        // Whatever follows is taken as the value, even if it looks like an option: `--data
        // --headless` names a folder "--headless".
        if (i + 1 >= args.size()) {
            error = "missing value for " + arg;
            return std::nullopt;
        }
        // The increment steps over the value, so the loop goes on with the next option, and
        // `args[i]` in the message is the value.
        if (!v->second(args[++i])) {
            error = "bad value for " + arg + ": " + args[i];
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace engine::host
