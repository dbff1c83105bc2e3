/*
 * Holds preferences in two maps, values and write times, and moves them between memory and one
 * JSON file. Writes outside Load end in Changed, which marks the store dirty and runs the
 * listeners; Save acts only on a dirty store. Load also settles what later saves may do: it leaves
 * either a reason to refuse or the original text to be copied first, and Save looks at both before
 * it writes.
 */
#include "engine/prefs/prefs_store.hpp"

#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/prefs/prefs_format.hpp"

namespace engine {
namespace {

std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A stream that did not open yields no characters, just like an empty file; the is_open check
    // below tells the two apart.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.is_open() || in.bad()) return std::nullopt;
    return text;
}

// Text that is not UTF-8 could never be written to the file.
bool Storable(const std::string& key, const PrefValue& value) {
    const std::string* text = std::get_if<std::string>(&value);
    if (IsPrefsText(key) && (!text || IsPrefsText(*text))) return true;
    Debug::LogError("preference \"" + key + "\" not stored: keys and strings must be UTF-8");
    return false;
}

// One clock shared by all stores. As a function-local static it is built on first use, so it can
// be set during static initialisation too.
std::function<std::int64_t()>& Clock() {
    static std::function<std::int64_t()> clock;
    return clock;
}

std::int64_t Now() {
    if (Clock()) return Clock()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void PrefsStore::SetClock(std::function<std::int64_t()> clock) { Clock() = std::move(clock); }

void PrefsStore::Load(std::filesystem::path file) {
    // Must come before the maps are cleared: a pending request of this store reads entries_ and
    // times_ when it runs, and would otherwise write an empty file.
    FileWriter::Flush();
    file_ = std::move(file);
    entries_.clear();
    times_.clear();
    dirty_ = false;
    saveRefused_.clear();
    unreadEntries_.reset();
    RemoveStaleTemporaries(file_);

    std::error_code error;
    auto status = std::filesystem::status(file_, error);
    // Nothing is refused here, so the first save after a change creates the file.
    if (status.type() == std::filesystem::file_type::not_found) return;
    std::optional<std::string> text;
    if (status.type() == std::filesystem::file_type::regular) text = ReadText(file_);
    if (!text) {
        saveRefused_ = "it cannot be read";
        Debug::LogError("cannot read preferences " + file_.string() + "; starting empty and leaving it untouched");
        return;
    }

    PrefsReadResult read = ReadPrefsJson(*text);
    switch (read.status) {
        case PrefsReadResult::Status::Newer:
            // The reason is worded to complete the sentence that Save logs after "is not written
            // over because".
            saveRefused_ = "it was " + read.problem;
            Debug::LogError("preferences " + file_.string() + " were " + read.problem +
                            "; starting empty and leaving the file untouched");
            return;
        case PrefsReadResult::Status::Damaged:
            // An empty result means the damaged file is still in place, so saving over it has to
            // be refused.
            if (MoveAside(file_, read.problem).empty()) saveRefused_ = "it is damaged and could not be moved aside";
            return;
        case PrefsReadResult::Status::Read:
            for (auto& line : read.dropped) Debug::LogError(file_.string() + ": " + line + "; dropped");
            if (!read.dropped.empty()) unreadEntries_ = std::move(*text);
            entries_ = std::move(read.entries);
            times_ = std::move(read.times);
            return;
    }
}

void PrefsStore::Set(const std::string& key, PrefValue value) {
    if (!Storable(key, value)) return;
    entries_.insert_or_assign(key, std::move(value));
    times_.insert_or_assign(key, Now());
    Changed();
}

void PrefsStore::DeleteKey(const std::string& key) {
    // Deleting a key that is not held still marks the store dirty and calls the listeners.
    entries_.erase(key);
    times_.erase(key);
    Changed();
}

void PrefsStore::DeleteAll() {
    entries_.clear();
    times_.clear();
    Changed();
}

void PrefsStore::ReplaceAll(PrefDictionary entries, PrefTimes times) {
    // Entries are filtered first, since times are then matched against the survivors. With entries
    // a and b, b not storable, and times for a, b and c, only the time of a remains.
    std::erase_if(entries, [](const auto& entry) { return !Storable(entry.first, entry.second); });
    std::erase_if(times, [&](const auto& time) { return !entries.contains(time.first); });
    entries_ = std::move(entries);
    times_ = std::move(times);
    Changed();
}

int PrefsStore::AddChangeListener(std::function<void()> listener) {
    // Ids count up and are not reused, so removing one twice does nothing the second time.
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void PrefsStore::RemoveChangeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void PrefsStore::Changed() {
    // Set before the listeners run, so one that calls Save finds the change pending.
    dirty_ = true;
    // A copy, so a listener may add or remove listeners.
    auto listeners = listeners_;
    // A listener removed during the round is still called in it, because the loop walks the copy.
    try {
        for (auto& [id, listener] : listeners) listener();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

bool PrefsStore::Save() {
    if (!dirty_ || file_.empty()) return true;
    if (!saveRefused_.empty()) {
        Debug::LogError("preferences not saved: " + file_.string() + " is not written over because " + saveRefused_);
        return false;
    }
    if (unreadEntries_) {
        // If the copy fails, the file stays as it is and the store stays dirty, so the next Save
        // tries again. Once made, the copy is not repeated.
        if (KeepCopyAside(file_, *unreadEntries_, "entries that could not be read are dropped when it is saved").empty())
            return false;
        unreadEntries_.reset();
    }
    if (useFileWriter_) {
        // The text is made when the writer runs the lambda, so changes made between this call and
        // then are included. True here means handed over, not yet written.
        FileWriter::Request(file_, [this] { return WritePrefsJson(entries_, times_); }, "preferences");
        dirty_ = false;
        return true;
    }
    std::string error;
    if (!WriteFileAtomically(file_, WritePrefsJson(entries_, times_), &error)) {
        Debug::LogError("preferences not saved: " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
