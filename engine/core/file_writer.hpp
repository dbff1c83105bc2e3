#pragma once
// The engine's file writer: saves leave the frame. A save is requested with a function that produces the
// file's contents. Every request of one frame is produced once, at the end of that frame (or at once when no
// world is stepping), on the main thread, and written on the writer thread in the order first requested,
// each atomically (temporary file, fsync, rename, folder fsync), so a kill at any moment leaves the old file
// or the new one. Failures are logged on the main thread, at the next request, frame end or flush.
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct FileWriter {
    using Produce = std::function<std::string()>;

    // `what` names the file in a failure's log line ("preferences" gives "preferences not saved: ...").
    // A request for a target already requested and not yet produced replaces that one, in its place.
    static void Request(std::filesystem::path target, Produce produce, std::string what);
    // Produces the requests of the ending frame and hands them to the writer thread (the world calls it).
    static void EndOfFrame();
    // Produces every request and waits until every write has finished. Quitting, pausing in the background,
    // loading a scene and reading a file the writer may hold call it.
    static void Flush();
    // Writes started on the writer thread so far (for tests and benchmarks).
    static long WritesStarted();
};

}  // namespace engine
