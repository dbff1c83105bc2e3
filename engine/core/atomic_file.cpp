/*
 * Replaces whole files by way of a flushed temporary and keeps damaged ones under unused names. A
 * write goes through CreateTemporary, WriteAll, fsync, the hook, rename and SyncFolder in that
 * order, and Fail turns a failed step into the error text. MoveAside and KeepCopyAside share
 * SetAside, which proposes names while each of them supplies the call that claims one. Temporary
 * names start with a common prefix, by which RemoveStaleTemporaries finds leftovers.
 */
#include "engine/core/atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/core/debug.hpp"

namespace engine {
namespace {

// Never destroyed: the engine's writer thread may still write while the program's statics are torn down.
AtomicWriteHook& Hook() {
    static auto* hook = new AtomicWriteHook;
    return *hook;
}

// Reports the failure of the last system call and removes what it leaves behind.
bool Fail(std::string* error, const std::string& what, const std::filesystem::path& leftover = {}) {
    // Read first, since unlink may overwrite errno.
    const int code = errno;
    if (!leftover.empty()) unlink(leftover.c_str());
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

// Hidden and unique to this process, so it is never taken for the target or for another writer's file.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter = 0;
    for (;;) {
        // The temporary sits in the target's folder because rename cannot cross file systems. For
        // save/a.txt in process 42 the first name is save/.a.txt.tmp-42-0.
        temporary = target.parent_path() / ("." + target.filename().string() + ".tmp-" +
                                            std::to_string(getpid()) + "-" + std::to_string(counter++));
        // O_EXCL makes open fail on an existing name instead of reusing that file. EEXIST leads to
        // the next number; any other error goes back as a negative descriptor with errno set.
        int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
}

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        // write may take fewer bytes than asked: if 4 of 10 go out, the next round starts at the
        // fifth byte with 6 left. EINTR means a signal came before anything was written, so the
        // same call is repeated.
        ssize_t written = write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        contents.remove_prefix(size_t(written));
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder; the rename is done all the same.
    bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view contents, std::string* error) {
    std::filesystem::path temporary;
    int fd = CreateTemporary(target, temporary);
    if (fd < 0) return Fail(error, "cannot create a temporary file for " + target.string());
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete content.
    bool written = WriteAll(fd, contents) && fsync(fd) == 0;
    // close is called first in the test so that the descriptor is released even after a failed
    // write. An error from close itself counts as a failed write too.
    if (close(fd) != 0 || !written) return Fail(error, "cannot write " + temporary.string(), temporary);
    if (Hook()) Hook()(temporary);
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
        return Fail(error, "cannot replace " + target.string(), temporary);
    if (!SyncFolder(target.parent_path()))
        return Fail(error, "wrote " + target.string() + " but cannot flush its folder");
    return true;
}

// An empty function turns the hook off, as WriteFileAtomically tests it before the call.
void SetAtomicWriteHook(AtomicWriteHook hook) { Hook() = std::move(hook); }

namespace {

// Puts `file` aside under the first free `<name>.damaged-<UTC time>[-n]`: `place` makes that name without
// replacing anything there and answers 0 or an errno.
template <class Place>
std::filesystem::path SetAside(const std::filesystem::path& file, Place&& place) {
    const std::string stem = file.filename().string() + ".damaged-" + UtcStamp();
    for (int n = 1;; ++n) {
        // The stamp is taken once, so the names tried are stem, stem-2, stem-3 and so on.
        std::filesystem::path aside = file.parent_path() / (n == 1 ? stem : stem + "-" + std::to_string(n));
        // Testing that the name is free and claiming it happen in one call, so no other process
        // can take it in between.
        int code = place(aside);
        if (code == 0) return aside;
        if (code != EEXIST) {
            errno = code;
            return {};
        }
    }
}

}  // namespace

std::filesystem::path MoveAside(const std::filesystem::path& file, std::string_view reason) {
    std::filesystem::path aside = SetAside(file, [&](const std::filesystem::path& name) {
        // Unlike rename, this refuses to replace a file already there.
        return renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
    });
    if (aside.empty())
        Debug::LogError(file.string() + " is damaged (" + std::string(reason) +
                        ") and cannot be moved aside: " + std::strerror(errno));
    else
        Debug::LogError(file.string() + " is damaged (" + std::string(reason) + "); moved aside to " + aside.string());
    return aside;
}

std::filesystem::path KeepCopyAside(const std::filesystem::path& file, std::string_view contents, std::string_view reason) {
    std::filesystem::path aside = SetAside(file, [&](const std::filesystem::path& name) {
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        bool written = WriteAll(fd, contents) && fsync(fd) == 0;
        int code = written ? 0 : errno;
        if (close(fd) != 0 && code == 0) code = errno;
        if (code != 0) unlink(name.c_str());
        // The new file exists by now, so EEXIST from a later step must not reach SetAside, which
        // would read it as a taken name and try again.
        return code == EEXIST ? EIO : code;
    });
    // The copy counts as kept only once its folder entry is flushed too.
    if (aside.empty() || !SyncFolder(file.parent_path())) {
        Debug::LogError(file.string() + " is damaged (" + std::string(reason) + ") and no copy of it can be kept: " +
                        std::strerror(errno));
        return {};
    }
    Debug::LogError(file.string() + " is damaged (" + std::string(reason) + "); a copy as it was is kept at " +
                    aside.string());
    return aside;
}

void RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    std::error_code error;
    std::filesystem::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), error);
    // Clean-up is best effort: a folder that cannot be read ends the loop, and a file that cannot
    // be removed is passed over.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

}  // namespace engine
