#pragma once
// Writing files that must survive a crash, and setting aside files that cannot be read.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes a temporary file beside the target, flushes it to disk, renames it over the target and
// flushes the folder, so the target holds either all of its old content or all of the new.
// On failure the temporary file is removed and `error` says why; the target is untouched unless the
// failure was in flushing the folder, after the new content was put in place.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                         std::string* error = nullptr);

// Test seam: runs after the temporary file is complete and before it replaces the target.
// A hook that throws leaves the temporary file behind, as a crash at that moment would.
// Set it only while no other thread is writing.
using AtomicWriteHook = std::function<void(const std::filesystem::path& temporary)>;
void SetAtomicWriteHook(AtomicWriteHook hook);

// Renames a damaged file to `<name>.damaged-<UTC time>` (a numbered name if that is taken; nothing is
// overwritten) and logs an error naming the file and the reason. Returns the new path, or an empty
// path when the file could not be moved, which is logged too.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view reason);

// Writes `contents` (the file as it was read) to a new file under the same kind of name, leaving `file` in
// place, before a rewrite drops what could not be read from it. Logged as MoveAside is; empty when no copy
// could be made.
std::filesystem::path KeepCopyAside(const std::filesystem::path& file, std::string_view contents, std::string_view reason);

// Removes the temporary files that writes of `target` left when the process died before their rename.
// Call it only while nothing writes `target`: a file belongs to one process at a time.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace engine
