/*
 * Keeps one player's sign-in state, achievements and scores in a single static State, backed by
 * social.json. Requests go through Answer, which runs their work and callback on a later frame;
 * the stored lists are read directly. Load must run before the record is used, and Save queues the
 * changed record for writing. ReadSocialJson checks the text strictly, and its status decides
 * whether the file is used, moved aside or left untouched.
 */
#include "engine/kits/social.hpp"

#include <climits>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/file_writer.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;

struct Record {
    bool loaded = false;
    bool writable = true;  // false when the file is from a newer version: never written over
    std::vector<Achievement> achievements;
    std::vector<Score> scores;
};

struct State {
    Social::LocalUser user;
    SocialSettings settings;
    Record record;
    std::function<void(const std::vector<Achievement>&, const std::vector<Score>&)> view;
};

State& S() {
    static State state;
    return state;
}

std::filesystem::path RecordPath() { return UserFolder::Path() / "social.json"; }

// Reads the file once and then returns early until Reset clears loaded. A missing or damaged file
// leaves an empty, writable record, so the next Save starts a new one.
void Load() {
    Record& r = S().record;
    if (r.loaded) return;
    // Lets a write that is still queued finish before the file is read.
    FileWriter::Flush();
    r = Record{};
    // Set before reading, so a missing, damaged or newer file is not tried again on every call.
    r.loaded = true;
    RemoveStaleTemporaries(RecordPath());
    std::ifstream in(RecordPath());
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    SocialReadResult read = ReadSocialJson(text.str());
    switch (read.status) {
        case SocialReadResult::Status::Newer:
            Debug::LogError("social record " + RecordPath().string() + " is " + read.problem +
                            "; it is left as it is and not updated");
            r.writable = false;
            return;
        case SocialReadResult::Status::Damaged:
            MoveAside(RecordPath(), "unreadable social record: " + read.problem);
            return;
        case SocialReadResult::Status::Read:
            r.achievements = std::move(read.achievements);
            r.scores = std::move(read.scores);
            return;
    }
}

// The keys must match those ReadSocialJson looks for, or the next Load would treat the record as
// damaged.
std::string RecordJson(const Record& r) {
    nlohmann::json j;
    j["version"] = kFormatVersion;
    j["achievements"] = nlohmann::json::array();
    for (auto& a : r.achievements) j["achievements"].push_back({{"id", a.id}, {"percent", a.percentCompleted}, {"completed", a.completed}});
    j["scores"] = nlohmann::json::array();
    for (auto& s : r.scores) j["scores"].push_back({{"board", s.leaderboardID}, {"score", s.value}});
    return j.dump(2);
}

// The write leaves the frame through the engine's file writer; a failure is logged when it meets it.
bool Save() {
    if (!S().record.writable) return false;
    // The lambda reads S().record when the writer calls it, not a copy taken here, so the text
    // holds the changes made up to that moment. True means queued, not yet on disk.
    FileWriter::Request(RecordPath(), [] { return RecordJson(S().record); }, "social record");
    return true;
}

bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 200) return false;
    // The unsigned char matters: std::isalnum is undefined for negative values, which a plain char
    // can give for bytes above 127.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

template <class F>
void Answer(F&& deliver) {
    // The delay is read when the request is made, so changing answerAfterFrames does not move
    // requests already waiting.
    World::Current().Dispatch(std::forward<F>(deliver), S().settings.answerAfterFrames);
}

// The error text of a report, empty when it is stored.
std::string StoreProgress(const std::string& id, double percent) {
    // Sign-in and identifier are checked before Load, so a refused report neither reads nor
    // changes the record.
    if (!S().user.authenticated) return "the local player is not signed in";
    if (!ValidId(id)) return "unknown achievement identifier '" + id + "'";
    Load();
    auto& list = S().record.achievements;
    auto it = std::find_if(list.begin(), list.end(), [&](const Achievement& a) { return a.id == id; });
    if (it == list.end()) it = list.insert(list.end(), Achievement{id, 0, false});
    // Progress never goes down: after 60, a report of 40 leaves 60, while 150 is clamped to 100
    // and completes the achievement.
    it->percentCompleted = std::max(it->percentCompleted, std::clamp(percent, 0.0, 100.0));
    it->completed = it->percentCompleted >= 100;
    return Save() ? "" : "the record could not be written";
}

}  // namespace

SocialReadResult ReadSocialJson(std::string_view text) {
    using nlohmann::json;
    SocialReadResult result;
    // Replaces the whole result, so entries read before the bad one are dropped and a damaged
    // record never comes back half filled.
    auto damaged = [&](std::string problem) {
        result = SocialReadResult{SocialReadResult::Status::Damaged, std::move(problem), {}, {}};
        return result;
    };
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        return damaged(e.what());
    }
    // The unsigned test comes first because converting to a signed 64-bit value can wrap:
    // 9223372036854775808 would turn negative and pass as a score. A number written as 12.0 is not
    // an integer here and is refused.
    auto integer = [](const json& v, std::int64_t low, std::int64_t high) {
        return v.is_number_integer() && !(v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(high)) &&
               v.get<std::int64_t>() >= low && v.get<std::int64_t>() <= high;
    };
    if (!j.is_object() || !j.contains("version") || !integer(j["version"], 1, INT64_MAX))
        return damaged("no format version");
    // Tested before the lists, since a newer format may shape them differently and must be
    // reported as Newer, not Damaged.
    if (j["version"].get<std::int64_t>() > kFormatVersion) {
        result.status = SocialReadResult::Status::Newer;
        result.problem = "from a newer version (" + j["version"].dump() + ")";
        return result;
    }
    if (!j.contains("achievements") || !j["achievements"].is_array() || !j.contains("scores") || !j["scores"].is_array())
        return damaged("no achievements or scores list");
    for (auto& a : j["achievements"]) {
        if (!a.is_object() || !a.contains("id") || !a["id"].is_string() || !a.contains("percent") ||
            !a["percent"].is_number() || !a.contains("completed") || !a["completed"].is_boolean())
            return damaged("an achievement is not an id, a percent and a completed flag: " + a.dump());
        double percent = a["percent"].get<double>();
        if (!(percent >= 0 && percent <= 100)) return damaged("an achievement's percent is not 0 to 100: " + a.dump());
        // The completed flag is taken as stored, not worked out from the percent. Repeated ids are
        // accepted too; StoreProgress then updates the first.
        result.achievements.push_back({a["id"].get<std::string>(), percent, a["completed"].get<bool>()});
    }
    for (auto& sc : j["scores"]) {
        if (!sc.is_object() || !sc.contains("board") || !sc["board"].is_string() || !sc.contains("score") ||
            !integer(sc["score"], INT64_MIN, INT64_MAX))
            return damaged("a score is not a board and a whole number in range: " + sc.dump());
        result.scores.push_back({sc["board"].get<std::string>(), sc["score"].get<long long>()});
    }
    return result;
}

Social::LocalUser& Social::localUser() { return S().user; }
SocialSettings& Social::settings() { return S().settings; }

void Social::LocalUser::Authenticate(std::function<void(bool)> callback) {
    // The outcome is decided when the answer is delivered, from the settings at that time. A
    // failed sign-in also clears the name and signs out a player who was signed in.
    Answer([callback = std::move(callback)] {
        bool ok = S().settings.signInSucceeds;
        S().user.authenticated = ok;
        S().user.userName = ok ? S().settings.playerName : "";
        if (callback) callback(ok);
    });
}

void Social::LoadAchievements(std::function<void(std::vector<Achievement>)> callback) {
    Answer([callback = std::move(callback)] {
        // Without a signed-in player the callback still runs, with an empty list, so it cannot
        // tell that from a record with no achievements.
        std::vector<Achievement> list;
        if (S().user.authenticated) {
            Load();
            list = S().record.achievements;
        }
        if (callback) callback(std::move(list));
    });
}

void Social::ReportProgressWithError(const std::string& id, double percent, std::function<void(std::string)> callback) {
    // The id is captured by value because the caller's string may be gone by the time this runs.
    Answer([id, percent, callback = std::move(callback)] {
        std::string error = StoreProgress(id, percent);
        if (callback) callback(error);
    });
}

void Social::ReportProgress(const std::string& id, double percent, std::function<void(bool)> callback) {
    ReportProgressWithError(id, percent, [callback = std::move(callback)](const std::string& error) {
        // The wrapper is itself never empty, so the caller's callback has to be tested here.
        if (callback) callback(error.empty());
    });
}

void Social::ReportScore(long long score, const std::string& board, std::function<void(bool)> callback) {
    Answer([score, board, callback = std::move(callback)] {
        bool ok = S().user.authenticated && ValidId(board);
        if (ok) {
            Load();
            auto& list = S().record.scores;
            auto it = std::find_if(list.begin(), list.end(), [&](const Score& s) { return s.leaderboardID == board; });
            if (it == list.end())
                list.push_back({board, score});
            else
                it->value = score;
            ok = Save();
        }
        if (callback) callback(ok);
    });
}

// Runs at once instead of through Answer, and does not ask for a signed-in player.
void Social::ShowAchievementsUI() {
    Load();
    auto& r = S().record;
    if (S().view) {
        S().view(r.achievements, r.scores);
        return;
    }
    std::string text = "achievements and scores of " + S().user.userName + ":";
    // The cast drops the fraction, so 99.9 is listed as 99% and only a full 100 shows as 100%.
    for (auto& a : r.achievements) text += "\n  " + a.id + " " + std::to_string(int(a.percentCompleted)) + "%";
    for (auto& s : r.scores) text += "\n  " + s.leaderboardID + ": " + std::to_string(s.value);
    Debug::Log(text);
}

// Setting an empty function brings back the listing in the log.
void Social::SetView(std::function<void(const std::vector<Achievement>&, const std::vector<Score>&)> view) {
    S().view = std::move(view);
}

std::vector<Achievement> Social::StoredAchievements() {
    Load();
    return S().record.achievements;
}

std::vector<Score> Social::StoredScores() {
    Load();
    return S().record.scores;
}

void Social::Reset() {
    // A waiting write builds its text from S().record, so it has to finish before the record is
    // cleared. Settings and view are kept.
    FileWriter::Flush();
    S().user = LocalUser{};
    S().record = Record{};
}

}  // namespace engine
