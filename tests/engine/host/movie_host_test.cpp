#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/registry.hpp"
#include "engine/core/script.hpp"
#include "engine/host/host_app.hpp"
#include "engine/kits/handheld.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;
using namespace engine::host;

namespace {

// Asks for the movie when it starts and counts the frames it is updated in.
class MovieStarter : public Script {
public:
    static inline int updates = 0;
    static inline bool played = false;
    void Start() override { played = Handheld::PlayFullScreenMovie("card.json", Color::black, FullScreenMovieControlMode::CancelOnInput); }
    void Update() override { ++updates; }
};
AMBRIX_COMPONENT(MovieStarter);

}  // namespace

TEST(HostMovie, HeadlessTheMoviePausesTheGameForItsDurationThenFramesGoOn) {
    engine_test::TempFolder folder;
    std::filesystem::create_directories(folder / "scenes");
    std::filesystem::create_directories(folder / "raw");
    folder.Write("mainData", R"({"format": 1, "buildList": [{"name": "Start", "file": "scenes/start.json"}]})");
    folder.Write("scenes/start.json",
                 R"({"format": 1, "objects": [{"id": 1, "name": "starter", "components": [{"type": "MovieStarter"}]}]})");
    folder.Write("raw/card.json", R"({"format": 1, "cards": [{"duration": 0.25}, {"duration": 0.25}]})");
    MovieStarter::updates = 0;
    MovieStarter::played = false;

    Options o;
    o.dataDir = folder.path().string();
    o.userDir = (folder / "user").string();
    o.headless = true;
    o.frames = 10;
    o.fixedDt = 0.125f;
    std::ostringstream err;
    ASSERT_EQ(RunHost(o, folder.path(), err), 0) << err.str();
    EXPECT_TRUE(MovieStarter::played);
    // Frame 0 loads the scene, frame 1 starts it and asks for the movie, frames 2 to 5 show the movie's 0.5 s,
    // frames 6 to 9 run the game again.
    EXPECT_EQ(MovieStarter::updates, 5);
    EXPECT_FALSE(Handheld::TakePendingMovie()) << "the shell took the movie";
}
