#include "engine/kits/social.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/atomic_file.hpp"
#include "engine/core/debug.hpp"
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

void Load() {
    Record& r = S().record;
    if (r.loaded) return;
    r = Record{};
    r.loaded = true;
    std::ifstream in(RecordPath());
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    try {
        auto j = nlohmann::json::parse(text.str());
        int version = j.at("version").get<int>();
        if (version > kFormatVersion) {
            Debug::LogError("social record " + RecordPath().string() + " is from a newer version (" +
                            std::to_string(version) + "); it is left as it is and not updated");
            r.writable = false;
            return;
        }
        for (auto& a : j.at("achievements"))
            r.achievements.push_back({a.at("id").get<std::string>(), a.at("percent").get<double>(), a.at("completed").get<bool>()});
        for (auto& s : j.at("scores"))
            r.scores.push_back({s.at("board").get<std::string>(), s.at("score").get<long long>()});
    } catch (const std::exception& e) {
        r.achievements.clear();
        r.scores.clear();
        MoveAside(RecordPath(), std::string("unreadable social record: ") + e.what());
    }
}

bool Save() {
    Record& r = S().record;
    if (!r.writable) return false;
    nlohmann::json j;
    j["version"] = kFormatVersion;
    j["achievements"] = nlohmann::json::array();
    for (auto& a : r.achievements) j["achievements"].push_back({{"id", a.id}, {"percent", a.percentCompleted}, {"completed", a.completed}});
    j["scores"] = nlohmann::json::array();
    for (auto& s : r.scores) j["scores"].push_back({{"board", s.leaderboardID}, {"score", s.value}});
    std::string error;
    if (!WriteFileAtomically(RecordPath(), j.dump(2), &error)) {
        Debug::LogError("social record not saved: " + error);
        return false;
    }
    return true;
}

bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 200) return false;
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

template <class F>
void Answer(F&& deliver) {
    World::Current().Dispatch(std::forward<F>(deliver), S().settings.answerAfterFrames);
}

// The error text of a report, empty when it is stored.
std::string StoreProgress(const std::string& id, double percent) {
    if (!S().user.authenticated) return "the local player is not signed in";
    if (!ValidId(id)) return "unknown achievement identifier '" + id + "'";
    Load();
    auto& list = S().record.achievements;
    auto it = std::find_if(list.begin(), list.end(), [&](const Achievement& a) { return a.id == id; });
    if (it == list.end()) it = list.insert(list.end(), Achievement{id, 0, false});
    it->percentCompleted = std::max(it->percentCompleted, std::clamp(percent, 0.0, 100.0));
    it->completed = it->percentCompleted >= 100;
    return Save() ? "" : "the record could not be written";
}

}  // namespace

Social::LocalUser& Social::localUser() { return S().user; }
SocialSettings& Social::settings() { return S().settings; }

void Social::LocalUser::Authenticate(std::function<void(bool)> callback) {
    Answer([callback = std::move(callback)] {
        bool ok = S().settings.signInSucceeds;
        S().user.authenticated = ok;
        S().user.userName = ok ? S().settings.playerName : "";
        if (callback) callback(ok);
    });
}

void Social::LoadAchievements(std::function<void(std::vector<Achievement>)> callback) {
    Answer([callback = std::move(callback)] {
        std::vector<Achievement> list;
        if (S().user.authenticated) {
            Load();
            list = S().record.achievements;
        }
        if (callback) callback(std::move(list));
    });
}

void Social::ReportProgressWithError(const std::string& id, double percent, std::function<void(std::string)> callback) {
    Answer([id, percent, callback = std::move(callback)] {
        std::string error = StoreProgress(id, percent);
        if (callback) callback(error);
    });
}

void Social::ReportProgress(const std::string& id, double percent, std::function<void(bool)> callback) {
    ReportProgressWithError(id, percent, [callback = std::move(callback)](const std::string& error) {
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

void Social::ShowAchievementsUI() {
    Load();
    auto& r = S().record;
    if (S().view) {
        S().view(r.achievements, r.scores);
        return;
    }
    std::string text = "achievements and scores of " + S().user.userName + ":";
    for (auto& a : r.achievements) text += "\n  " + a.id + " " + std::to_string(int(a.percentCompleted)) + "%";
    for (auto& s : r.scores) text += "\n  " + s.leaderboardID + ": " + std::to_string(s.value);
    Debug::Log(text);
}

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
    S().user = LocalUser{};
    S().record = Record{};
}

}  // namespace engine
