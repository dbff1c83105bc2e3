#pragma once
// The full-screen movie. There is no video decoder here: a movie is a file of our own, a picture size and a row
// of timed title cards (a fill colour and an optional title), kept under "raw/" in the data folder:
//   {"format": 1, "size": [16, 9], "cards": [{"duration": 1.5, "color": [0, 0, 0], "title": "...",
//                                             "titleColor": [1, 1, 1]}]}
// The call only queues the movie; the shell shows it after the frame, running no frame until it ends, as the
// phone's player pauses the engine while it plays.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/rect.hpp"
#include "engine/core/vector2.hpp"

namespace engine {

class DataFolder;

enum class FullScreenMovieControlMode { Full = 0, Minimal = 1, CancelOnInput = 2, Hidden = 3 };
enum class FullScreenMovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

struct MovieCard {
    float duration = 0;  // seconds
    Color color = Color::black;
    std::string title;
    Color titleColor = Color::white;
};

struct Movie {
    Vector2 size{16, 9};  // the picture's own size; only its proportions matter, except unscaled
    std::vector<MovieCard> cards;

    float Duration() const;
    // The card shown at `time` seconds from the start, or null past the end.
    const MovieCard* CardAt(float time) const;
};

// Reads a movie file; throws DataError naming the file and what is wrong.
Movie ReadMovie(const DataFolder& folder, const std::string& path);

// A movie on screen, advanced by the shell.
class MoviePlayback {
public:
    MoviePlayback(Movie movie, Color background, FullScreenMovieControlMode controlMode,
                  FullScreenMovieScalingMode scalingMode)
        : movie(std::move(movie)), background(background), controlMode(controlMode), scalingMode(scalingMode) {}

    Movie movie;
    Color background;
    FullScreenMovieControlMode controlMode;
    FullScreenMovieScalingMode scalingMode;

    void Advance(float seconds) { time_ += seconds; }
    // A tap on the screen ends the movie unless its controls are hidden (the full and minimal controls' done
    // button is the tap here).
    void Touch();
    bool finished() const { return stopped_ || time_ >= movie.Duration(); }
    float time() const { return time_; }
    const MovieCard* card() const { return finished() ? nullptr : movie.CardAt(time_); }
    // Where the picture goes on a screen of that size, in pixels, centred; the background fills the rest.
    Rect PictureRect(Vector2 screen) const;

private:
    float time_ = 0;
    bool stopped_ = false;
};

class Handheld {
public:
    // Queues the movie "raw/<path>" of the data folder. False, with an error logged, when it cannot be read.
    static bool PlayFullScreenMovie(const std::string& path, Color bgColor = Color::black,
                                    FullScreenMovieControlMode controlMode = FullScreenMovieControlMode::Full,
                                    FullScreenMovieScalingMode scalingMode = FullScreenMovieScalingMode::AspectFit);

    // ---- for the shell and tests ----
    // The movie asked for since the last call, if any; a second call in the same frame replaces the first.
    static std::optional<MoviePlayback> TakePendingMovie();
};

}  // namespace engine
