#pragma once
// The social service: a local player and a file-backed record of achievements and leaderboard scores in the
// user folder. Every result (sign-in, loading achievements, reporting progress or a score) arrives once, on the
// main thread, on a later frame, as the real service's results do.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Achievement {
    std::string id;
    double percentCompleted = 0;
    bool completed = false;
};

struct Score {
    std::string leaderboardID;
    long long value = 0;
};

// The record file: {"version": 1, "achievements": [{"id": "a", "percent": 100, "completed": true}],
// "scores": [{"board": "b", "score": 12}]}. Every number must be in range (a percent from 0 to 100, a score a
// whole 64-bit number); anything else makes the record Damaged.
struct SocialReadResult {
    enum class Status { Read, Damaged, Newer };
    Status status = Status::Read;
    std::string problem;  // why it is Damaged or Newer
    std::vector<Achievement> achievements;
    std::vector<Score> scores;
};
SocialReadResult ReadSocialJson(std::string_view text);

struct SocialSettings {
    bool signInSucceeds = true;
    int answerAfterFrames = 1;  // frames until a result arrives (at least 1)
    std::string playerName = "Player";
};

class Social {
public:
    struct LocalUser {
        std::string userName;
        bool authenticated = false;
        void Authenticate(std::function<void(bool)> callback);
    };

    static LocalUser& localUser();
    static SocialSettings& settings();

    static void LoadAchievements(std::function<void(std::vector<Achievement>)> callback);
    // Identifiers are non-empty words of letters, digits, '.', '_' and '-'; others fail, as unknown ones would.
    static void ReportProgress(const std::string& id, double percent, std::function<void(bool)> callback);
    // The failure text when it fails, empty on success; for the native reporter, which logs the error.
    static void ReportProgressWithError(const std::string& id, double percent, std::function<void(std::string)> callback);
    static void ReportScore(long long score, const std::string& board, std::function<void(bool)> callback);
    // Lists achievements and scores: through the shell's overlay when it set a view, in the log otherwise.
    static void ShowAchievementsUI();
    static void SetView(std::function<void(const std::vector<Achievement>&, const std::vector<Score>&)> view);

    // The stored record (read from the user folder on first use).
    static std::vector<Achievement> StoredAchievements();
    static std::vector<Score> StoredScores();
    // Forgets the signed-in state and the loaded record, so the next use reads the file again (tests, restarts).
    static void Reset();
};

}  // namespace engine
