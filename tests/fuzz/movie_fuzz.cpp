// The full-screen movie reader: any file reads to a movie or is refused with a data error, and a movie read
// plays to its end.
#include "engine/kits/handheld.hpp"
#include "engine/scene/data_folder.hpp"
#include "tests/fuzz/fuzz_folder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Folder folder("movie");
    folder.Write("raw/movie.json", data, size);
    try {
        engine::MoviePlayback playback(engine::ReadMovie(engine::DataFolder(folder.path()), "raw/movie.json"), engine::Color::black,
                                       engine::FullScreenMovieControlMode::Full, engine::FullScreenMovieScalingMode::AspectFit);
        playback.PictureRect({1280, 720});
        for (int step = 0; step < 16 && !playback.finished(); ++step) {
            playback.card();
            playback.Advance(0.5f);
        }
    } catch (const engine::DataError&) {
    }
    return 0;
}
