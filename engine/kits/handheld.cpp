/*
 * Reads title-card movies from JSON and holds at most one until the shell collects it.
 * PlayFullScreenMovie runs ReadMovie and puts the result in the slot behind Pending();
 * TakePendingMovie empties that slot and hands the playback over. ReadMovie throws on bad data,
 * which PlayFullScreenMovie turns into a log line and false.
 */
#include "engine/kits/handheld.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.hpp"
#include "engine/scene/data_folder.hpp"
#include "engine/scene/json_values.hpp"

namespace engine {
namespace {

constexpr int kMovieFormat = 1;
const char* const kMovieFolder = "raw/";

std::optional<MoviePlayback>& Pending() {
    static std::optional<MoviePlayback> pending;
    return pending;
}

// A missing key keeps the fallback, but a malformed colour throws, with a text such as
// "raw/a.json: cards[2].color: expected ...".
Color ReadColorField(const nlohmann::json& card, const char* key, Color fallback, const std::string& where) {
    auto it = card.find(key);
    if (it == card.end()) return fallback;
    auto color = ReadColor(*it);
    if (!color) throw DataError(where + "." + key + ": expected [r, g, b] or [r, g, b, a]");
    return *color;
}

}  // namespace

float Movie::Duration() const {
    float total = 0;
    for (const MovieCard& c : cards) total += c.duration;
    return total;
}

// A card covers its start but not its end: with durations 1.5 and 2, time 1.5 gives the second
// card and 3.5 gives null. The pointer is into cards, so it lasts only while that vector is
// unchanged.
const MovieCard* Movie::CardAt(float time) const {
    if (time < 0) return nullptr;
    float end = 0;
    for (const MovieCard& c : cards) {
        end += c.duration;
        if (time < end) return &c;
    }
    return nullptr;
}

Movie ReadMovie(const DataFolder& folder, const std::string& path) {
    nlohmann::json document = folder.ReadJson(path, kMovieFormat);
    Movie movie;
    if (auto size = document.find("size"); size != document.end()) {
        auto v = ReadVector2(*size);
        // The negated test also refuses NaN. PictureRect divides by both sides, so neither may be
        // 0.
        if (!v || !(v->x > 0) || !(v->y > 0)) throw DataError(path + ": size: expected [width, height], both above 0");
        movie.size = *v;
    }
    auto cards = document.find("cards");
    if (cards == document.end() || !cards->is_array() || cards->empty())
        throw DataError(path + ": cards: expected a list of at least one card");
    for (size_t i = 0; i < cards->size(); ++i) {
        const nlohmann::json& c = (*cards)[i];
        std::string where = path + ": cards[" + std::to_string(i) + "]";
        if (!c.is_object()) throw DataError(where + ": expected an object");
        MovieCard card;
        auto duration = c.find("duration");
        // The check is on the float that gets stored, so 1e-50, which rounds to 0, is refused.
        if (duration == c.end() || !duration->is_number() || !std::isfinite(duration->get<float>()) ||
            duration->get<float>() <= 0)
            throw DataError(where + ".duration: expected seconds above 0");
        card.duration = duration->get<float>();
        card.color = ReadColorField(c, "color", card.color, where);
        card.titleColor = ReadColorField(c, "titleColor", card.titleColor, where);
        if (auto title = c.find("title"); title != c.end()) {
            if (!title->is_string()) throw DataError(where + ".title: expected a text");
            card.title = title->get<std::string>();
        }
        movie.cards.push_back(std::move(card));
    }
    return movie;
}

void MoviePlayback::Touch() {
    if (controlMode != FullScreenMovieControlMode::Hidden) stopped_ = true;
}

// A 16 by 9 picture on a 1920 by 1200 screen has across 120 and down 133.3. AspectFit takes 120,
// giving 1920 by 1080 with 60 pixels free above and below; AspectFill takes 133.3, giving about
// 2133 by 1200, with a negative x offset.
Rect MoviePlayback::PictureRect(Vector2 screen) const {
    Vector2 size = screen;
    float across = screen.x / movie.size.x, down = screen.y / movie.size.y;
    switch (scalingMode) {
        case FullScreenMovieScalingMode::None: size = movie.size; break;
        case FullScreenMovieScalingMode::AspectFit: size = movie.size * std::min(across, down); break;
        case FullScreenMovieScalingMode::AspectFill: size = movie.size * std::max(across, down); break;
        case FullScreenMovieScalingMode::Fill: break;
    }
    return Rect((screen - size) * 0.5f, size);
}

bool Handheld::PlayFullScreenMovie(const std::string& path, Color bgColor, FullScreenMovieControlMode controlMode,
                                   FullScreenMovieScalingMode scalingMode) {
    try {
        // ReadMovie runs before emplace touches the slot, so a failed read leaves a movie queued
        // earlier in place.
        Pending().emplace(ReadMovie(DataFolder::Current(), kMovieFolder + path), bgColor, controlMode, scalingMode);
    } catch (const std::exception& e) {
        Debug::LogError("movie " + path + " not played: " + e.what());
        return false;
    }
    return true;
}

std::optional<MoviePlayback> Handheld::TakePendingMovie() {
    std::optional<MoviePlayback> taken = std::move(Pending());
    // A moved-from optional still holds a value, so without the reset the next call would return a
    // movie again.
    Pending().reset();
    return taken;
}

}  // namespace engine
