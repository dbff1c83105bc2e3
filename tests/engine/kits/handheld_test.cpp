/*
 * Checks movies made of timed cards: reading them from JSON, stepping through them, placing their
 * picture on the screen and queueing them for the shell. PlayFullScreenMovie reads a file from the
 * raw folder of the current data folder and leaves a pending movie, which TakePendingMovie hands
 * over once. MoviePlayback then moves through the cards by Advance and may be ended early by
 * Touch. The data folder and the pending movie are static, so the fixture swaps and clears them
 * around each test.
 */
#include <gtest/gtest.h>

#include "engine/core/debug.hpp"
#include "engine/kits/handheld.hpp"
#include "engine/scene/data_folder.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;

namespace {

// The first card leaves out its title and the second its colour, so both defaults are covered. The
// durations add up to 2 s.
const char* const kTwoCards = R"({"format": 1, "size": [4, 3], "cards": [
    {"duration": 0.5, "color": [0, 0, 1]},
    {"duration": 1.5, "title": "AMBRIX", "titleColor": [1, 1, 0, 0.5]}]})";

class MovieFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "raw");
        // The current data folder must be saved before it is replaced, or TearDown would have
        // nothing to go back to.
        saved = DataFolder::Current();
        DataFolder::SetCurrent(DataFolder(folder.path()));
        // Drops a movie that an earlier test may have left pending.
        Handheld::TakePendingMovie();
    }
    void TearDown() override {
        Handheld::TakePendingMovie();
        DataFolder::SetCurrent(saved);
    }
    engine_test::TempFolder folder;
    DataFolder saved;
};

// Builds a playback of one red card that lasts 1 s, with a 4 by 3 picture on a black background.
MoviePlayback Playback(FullScreenMovieControlMode control, FullScreenMovieScalingMode scaling) {
    Movie movie;
    movie.size = {4, 3};
    movie.cards = {{1.0f, Color::red, "", Color::white}};
    return MoviePlayback(movie, Color::black, control, scaling);
}

}  // namespace

TEST_F(MovieFolder, ReadsCardsWithTheirDefaults) {
    folder.Write("raw/intro.json", kTwoCards);
    Movie movie = ReadMovie(DataFolder::Current(), "raw/intro.json");
    EXPECT_EQ(movie.size, Vector2(4, 3));
    ASSERT_EQ(movie.cards.size(), 2u);
    // A colour with three numbers is opaque: its alpha becomes 1.
    EXPECT_EQ(movie.cards[0].color, Color(0, 0, 1, 1));
    EXPECT_EQ(movie.cards[0].title, "");
    EXPECT_EQ(movie.cards[1].color, Color::black) << "a card without a colour is black";
    EXPECT_EQ(movie.cards[1].titleColor, Color(1, 1, 0, 0.5f));
    EXPECT_FLOAT_EQ(movie.Duration(), 2.0f);
}

TEST_F(MovieFolder, MalformedFilesAreRefusedNamingTheField) {
    struct Case {
        const char* text;
        // Text that the error message must contain, mostly the path of the field at fault.
        const char* named;
    };
    // The large numbers fail at different stages. 1e400 does not fit a double, so the JSON itself
    // is refused. 1e39 fits a double but passes the largest float, about 3.4e38, so the field that
    // holds it is named. Durations of zero and below are refused like missing ones, and the index
    // in the message counts from zero.
    const Case cases[] = {
        {R"({"format": 1})", "cards"},
        {R"({"format": 1, "cards": []})", "cards"},
        {R"({"format": 1, "cards": [{"color": [1, 1, 1]}]})", "cards[0].duration"},
        {R"({"format": 1, "cards": [{"duration": 1}, {"duration": 0}]})", "cards[1].duration"},
        {R"({"format": 1, "cards": [{"duration": -2}]})", "cards[0].duration"},
        {R"({"format": 1, "cards": [{"duration": 1, "color": "red"}]})", "cards[0].color"},
        {R"({"format": 1, "cards": [{"duration": 1, "title": 7}]})", "cards[0].title"},
        {R"({"format": 1, "size": [0, 3], "cards": [{"duration": 1}]})", "size"},
        {R"({"format": 2, "cards": [{"duration": 1}]})", "newer"},
        {R"([1, 2])", "object"},
        {R"({"format": 1, "cards": [{"duration": 1e400}]})", "not valid JSON"},
        {R"({"format": 1, "size": [1e39, 3], "cards": [{"duration": 1}]})", "size"},
        {R"({"format": 1, "cards": [{"duration": 1, "color": [1, 1e39, 1]}]})", "cards[0].color"},
    };
    for (const Case& c : cases) {
        folder.Write("raw/bad.json", c.text);
        try {
            ReadMovie(DataFolder::Current(), "raw/bad.json");
            // Reached only when no exception was thrown, which means the bad file was accepted.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("raw/bad.json"), std::string::npos) << e.what();
        }
    }
}

TEST(Movie, CardsFollowEachOtherByTheirDurations) {
    Movie movie;
    movie.cards = {{0.5f, Color::red, "a", Color::white}, {1.5f, Color::blue, "b", Color::white}};
    struct Case {
        float time;
        std::string title;
    };
    // A card includes its start and excludes its end: at 0.5 s the first card is over and "b" is
    // showing, and at 0.5 + 1.5 = 2 s there is no card left. A time before zero has no card
    // either.
    const Case cases[] = {{-0.1f, "no card"}, {0, "a"}, {0.49f, "a"}, {0.5f, "b"}, {1.99f, "b"}, {2.0f, "no card"}};
    for (const Case& c : cases) {
        const MovieCard* card = movie.CardAt(c.time);
        EXPECT_EQ(card ? card->title : "no card", c.title) << c.time;
    }
}

TEST(MoviePlayback, EndsAfterItsDurationOrOnATapUnlessControlsAreHidden) {
    MoviePlayback played = Playback(FullScreenMovieControlMode::Hidden, FullScreenMovieScalingMode::AspectFit);
    played.Advance(0.6f);
    ASSERT_NE(played.card(), nullptr);
    played.Touch();
    EXPECT_FALSE(played.finished()) << "hidden controls: a tap does nothing";
    // This brings the time to 0.6 + 0.4 = 1 s, the whole duration, and reaching the end exactly
    // counts as finished.
    played.Advance(0.4f);
    EXPECT_TRUE(played.finished());
    EXPECT_EQ(played.card(), nullptr);

    const FullScreenMovieControlMode tappable[] = {FullScreenMovieControlMode::Full, FullScreenMovieControlMode::Minimal,
                                                   FullScreenMovieControlMode::CancelOnInput};
    for (auto mode : tappable) {
        MoviePlayback movie = Playback(mode, FullScreenMovieScalingMode::AspectFit);
        movie.Advance(0.1f);
        EXPECT_FALSE(movie.finished());
        // Only 0.1 s of the movie has passed, so it is the tap that ends it. The card goes away at
        // once.
        movie.Touch();
        EXPECT_TRUE(movie.finished()) << int(mode);
        EXPECT_EQ(movie.card(), nullptr);
    }
}

TEST(MoviePlayback, ThePictureIsPlacedByTheScalingMode) {
    struct Case {
        FullScreenMovieScalingMode mode;
        Rect expected;  // a 4 x 3 picture on a 200 x 100 screen
    };
    // None keeps the size and centres it: (200 - 4) / 2 = 98 and (100 - 3) / 2 = 48.5. AspectFit
    // scales by the smaller ratio, 100 / 3, giving a width of 133.33 and a margin of 33.33.
    // AspectFill takes the larger one, 200 / 4 = 50, so the height is 150 and 25 is cut off above
    // and below. Fill stretches each side on its own.
    const Case cases[] = {
        {FullScreenMovieScalingMode::None, Rect(98, 48.5f, 4, 3)},
        {FullScreenMovieScalingMode::AspectFit, Rect(33.333336f, 0, 133.33333f, 100)},
        {FullScreenMovieScalingMode::AspectFill, Rect(0, -25, 200, 150)},
        {FullScreenMovieScalingMode::Fill, Rect(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        Rect r = Playback(FullScreenMovieControlMode::Full, c.mode).PictureRect({200, 100});
        // Scaling by a third is not exact in floats, so a small difference is allowed.
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << int(c.mode);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << int(c.mode);
        EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << int(c.mode);
        EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << int(c.mode);
    }
}

TEST_F(MovieFolder, PlayingQueuesTheMovieFromTheRawFolderForTheShell) {
    folder.Write("raw/intro.json", kTwoCards);
    // The name is relative to the raw folder, so "intro.json" finds raw/intro.json.
    EXPECT_TRUE(Handheld::PlayFullScreenMovie("intro.json", Color::blue, FullScreenMovieControlMode::CancelOnInput,
                                              FullScreenMovieScalingMode::Fill));
    auto movie = Handheld::TakePendingMovie();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->background, Color::blue);
    EXPECT_EQ(movie->controlMode, FullScreenMovieControlMode::CancelOnInput);
    EXPECT_EQ(movie->scalingMode, FullScreenMovieScalingMode::Fill);
    EXPECT_EQ(movie->movie.cards.size(), 2u);
    EXPECT_FALSE(Handheld::TakePendingMovie()) << "taken once";

    // The same call with the options left out shows their defaults.
    EXPECT_TRUE(Handheld::PlayFullScreenMovie("intro.json"));
    movie = Handheld::TakePendingMovie();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->background, Color::black);
    EXPECT_EQ(movie->controlMode, FullScreenMovieControlMode::Full);
    EXPECT_EQ(movie->scalingMode, FullScreenMovieScalingMode::AspectFit);
}

TEST_F(MovieFolder, AMovieThatCannotBeReadIsLoggedAndNotQueued) {
    // The file does exist, so "../intro.json" would find it if names were allowed to climb out of
    // the raw folder.
    folder.Write("intro.json", kTwoCards);  // outside the raw folder
    LogCapture log;
    // A name missing from the raw folder, a path leading out of it and an empty name are all
    // refused. Each must log one error and leave nothing pending, so the count below is 3.
    for (const char* name : {"intro.json", "../intro.json", ""}) {
        EXPECT_FALSE(Handheld::PlayFullScreenMovie(name)) << name;
        EXPECT_FALSE(Handheld::TakePendingMovie()) << name;
    }
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_TRUE(log.Contains(LogType::Error, "movie intro.json not played"));
}
