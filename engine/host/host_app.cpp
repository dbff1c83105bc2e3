/*
 * Carries one run from options to exit status. The scripted input, data folder, start level and
 * trace file are settled before any window opens; then come screen, sound, input and the first
 * scene. Each pass of the loop polls window events, then either advances the current movie or
 * steps the world, and sleeps until the next frame is due. `Lifecycle` can hold both back. A movie
 * requested during a step takes over from the next pass until it finishes. After the loop come the
 * optional screenshot, the quit messages and the status.
 */
#include "engine/host/host_app.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/app_events.hpp"
#include "engine/core/application.hpp"
#include "engine/core/event_trace.hpp"
#include "engine/core/start_options.hpp"
#include "engine/core/user_folder.hpp"
#include "engine/core/world.hpp"
#include "engine/host/frame_pacing.hpp"
#include "engine/host/lifecycle.hpp"
#include "engine/host/movie_screen.hpp"
#include "engine/host/recording_capture.hpp"
#include "engine/host/scene_renderer.hpp"
#include "engine/host/sdl_audio_output.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/host/sdl_input.hpp"
#include "engine/host/timed_input.hpp"
#include "engine/input/input.hpp"
#include "engine/kits/cloud_store.hpp"
#include "engine/kits/handheld.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/scene/scene_loader.hpp"

namespace engine::host {
namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

// Releases the SDL objects on each way out of `RunHost`. The renderer goes first because it draws
// into the surface or window. The session is declared before the drawers that use its renderer, so
// they are destroyed while it still exists.
struct SdlSession {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* offscreen = nullptr;  // headless screenshots draw here, with no display at all
    bool videoStarted = false;
    ~SdlSession() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (offscreen) SDL_FreeSurface(offscreen);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_Quit();
    }
};

// The whole file, or nullopt when it cannot be opened or read (a missing file, a folder).
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file
    // answers nullopt too.
    if (!in || !(s << in.rdbuf()) || in.bad()) return std::nullopt;
    return s.str();
}

// The scripted input of the file, or nullopt with the reason in `error`.
std::optional<std::vector<TimedTouch>> ReadTimedInput(const std::string& file, std::string& error) {
    std::optional<std::string> text = ReadFile(file);
    if (!text) {
        error = "cannot read the input file " + file;
        return std::nullopt;
    }
    auto events = ParseTimedInput(*text, error);
    if (!events) error = file + ": " + error;
    return events;
}

// The build index of the level the shell was asked to start, or -1 with `scene` saying which scene is missing.
int StartLevelIndex(int level, std::string& scene) {
    const Manifest& manifest = SceneLoader::manifest();
    // With a name function set, the level is turned into a scene name and looked up; otherwise the
    // level itself is the index. With five scenes and no function, level 4 gives 4, while level 5
    // gives -1 and "at index 5". `scene` is filled in before the check so the caller can print it.
    if (auto& name = StartOptions::LevelSceneName()) {
        scene = name(level);
        return manifest.BuildIndex(scene);
    }
    scene = "at index " + std::to_string(level);
    return level < int(manifest.buildList.size()) ? level : -1;
}

// The old size stays when there is no renderer, the query fails or a side is zero. The size is in
// output pixels, which on a high-DPI display can exceed the window's own units.
void UpdateScreenSize(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

// While a movie shows, the game sees no input: a press belongs to the movie; releases still pass, so a finger
// held from before the movie is let go.
bool IsRelease(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP || e.type == SDL_KEYUP;
}
bool IsPress(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_KEYDOWN;
}

// Reads what is drawn but not yet presented: after a present, the back buffer's content is
// undefined. The surface and the read use the same pixel format, so the rows fit as they are.
bool SavePng(SDL_Renderer* renderer, const std::string& file, std::ostream& err) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, file.c_str()) == 0;
    if (!ok) err << "screenshot not saved: " << SDL_GetError() << "\n";
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

// The folder installed next to the program; a program run from its build tree has none and takes the
// source tree's, recorded when it was built.
std::filesystem::path DefaultDataFolder(const std::filesystem::path& executableDir) {
    std::filesystem::path installed = executableDir / "data";
    std::error_code error;
    // A "data" folder without the manifest does not count. With the error code passed in, a failed
    // check means "not there" instead of an exception.
    if (std::filesystem::exists(installed / Manifest::kFile, error)) return installed;
    return AMBRIX_SOURCE_DATA_DIR;
}

}  // namespace

// Besides 0 and 1, the status can be 2: an input file, level or trace file given in the options
// could not be used. A screenshot that cannot be saved gives 1.
int RunHost(const Options& options, const std::filesystem::path& executableDir, std::ostream& err) {
    // Must come before the default cloud folder is derived from `UserFolder::Path()` below.
    if (!options.userDir.empty()) UserFolder::Set(options.userDir);
    std::filesystem::path data = options.dataDir.empty() ? DefaultDataFolder(executableDir) : std::filesystem::path(options.dataDir);

    std::unique_ptr<TimedInput> timed;
    if (!options.inputFile.empty()) {
        std::string error;
        auto events = ReadTimedInput(options.inputFile, error);
        if (!events) {
            err << error << "\n";
            return 2;
        }
        timed = std::make_unique<TimedInput>(std::move(*events));
    }

    World world;
    try {
        SceneLoader::Open(data);
    } catch (const std::exception& e) {
        err << e.what() << "\n" << "engine intialization failed\n";
        return 1;
    }
    int startScene = 0;
    if (options.level > 0) {
        std::string scene;
        startScene = StartLevelIndex(options.level, scene);
        if (startScene < 0) {
            err << "--level " << options.level << ": the build list of " << data.string() << " has no scene " << scene
                << "\n";
            return 2;
        }
    }

    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile);
        if (!trace) {
            err << "cannot write the trace file " << options.traceFile << "\n";
            return 2;
        }
        // Installed before the first scene loads, so its events can be traced. The sink refers to
        // the local `trace` and reads the frame number at the moment of each event.
        EventTrace::SetSink([&trace](std::string_view kind, std::string_view name, std::string_view sender) {
            trace << nlohmann::json{{"frame", Time::frameCount}, {"kind", kind}, {"name", name}, {"sender", sender}}.dump()
                  << '\n';
        });
    }

    SdlSession sdl;
    SdlInput sdlInput;
    if (!options.headless) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            err << SDL_GetError() << "\n" << "gfx device intialization failed\n";
            return 1;
        }
        // Set only once SDL has started, so that the destructor does not quit what never began.
        sdl.videoStarted = true;
        sdl.window = SDL_CreateWindow("Ambrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                                      kDefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!sdl.window) {
            err << SDL_GetError() << "\n" << "gfx device intialization failed\n";
            return 1;
        }
        sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl.renderer) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl.renderer) {
            err << SDL_GetError() << "\n" << "gfx intialization failed\n";
            return 1;
        }
    } else if (!options.screenshotFile.empty()) {
        // A software renderer draws into plain memory, so this path needs neither `SDL_Init` nor a
        // window. The picture is always the default 1280 by 720.
        sdl.offscreen = SDL_CreateRGBSurfaceWithFormat(0, kDefaultWidth, kDefaultHeight, 32, SDL_PIXELFORMAT_RGBA32);
        sdl.renderer = sdl.offscreen ? SDL_CreateSoftwareRenderer(sdl.offscreen) : nullptr;
        if (!sdl.renderer) {
            err << SDL_GetError() << "\n" << "gfx intialization failed\n";
            return 1;
        }
    }
    // The screen size is settled before the first scene loads, so code run by the load sees the
    // real values.
    if (sdl.renderer) {
        SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
        UpdateScreenSize(sdl.renderer);
    } else {
        Screen::width = kDefaultWidth;
        Screen::height = kDefaultHeight;
    }

    if (!options.headless) {
        auto output = std::make_shared<SdlAudioOutput>();
        // When the sound device does not open, the mixer is given no output and the run goes on.
        if (output->Open(AudioMixer::Current())) AudioMixer::Current().SetOutput(output);
    }

    std::unique_ptr<SceneRenderer> drawer;
    if (sdl.renderer) drawer = std::make_unique<SceneRenderer>(sdl.renderer);
    std::unique_ptr<MovieScreen> movieScreen;
    if (sdl.renderer) movieScreen = std::make_unique<MovieScreen>(sdl.renderer);
    std::optional<MoviePlayback> movie;
    std::unique_ptr<RecordingCapture> recording;
    if (sdl.window) recording = std::make_unique<RecordingCapture>(sdl.renderer);

    // Scripted input wins with or without a window. Without it, a window uses `sdlInput` and a
    // headless run installs no backend.
    InputBackend* backend = timed ? static_cast<InputBackend*>(timed.get()) : options.headless ? nullptr : &sdlInput;
    if (backend) InstallInput(world, *backend);
    CloudKeyValueStore::Reset();
    CloudKeyValueStore::settings().folder =
        options.cloudDir.empty() ? UserFolder::Path() / "cloud" : std::filesystem::path(options.cloudDir);
    AppEvents::PostDidFinishLaunching();

    SceneLoader::LoadLevel(startScene);

    Lifecycle lifecycle(world);
    // SDL reports a rate of 0 when it does not know it; then, as in headless runs, 60 is used.
    const double refreshHz = [&] {
        SDL_DisplayMode mode;
        if (sdl.window && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(sdl.window), &mode) == 0 && mode.refresh_rate > 0)
            return double(mode.refresh_rate);
        return 60.0;
    }();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 nextFrame = last;
    bool running = true;
    // A frame limit of 0 means no limit. Paused passes and movie passes count towards the limit
    // too, since `continue` still advances `frame`.
    for (int frame = 0; running && (options.frames == 0 || frame < options.frames); ++frame) {
        if (sdl.window) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                if (e.type == SDL_WINDOWEVENT) {
                    // Minimising can send both a focus loss and a minimise event; `Lifecycle`
                    // ignores the second, so the messages go out once.
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                        case SDL_WINDOWEVENT_MINIMIZED: lifecycle.FocusLost(); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                        case SDL_WINDOWEVENT_RESTORED: lifecycle.FocusGained(); break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreenSize(sdl.renderer); break;
                        default: break;
                    }
                }
                if (movie && IsPress(e)) movie->Touch();
                if (!movie || IsRelease(e)) sdlInput.Handle(e);
            }
            if (Screen::sleepTimeout == Screen::NeverSleep)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
        }
        Uint64 now = SDL_GetPerformanceCounter();
        float realDelta = float(double(now - last) / double(frequency));
        // Updated before the pause check, so paused time does not pile up. After ten seconds of
        // pause, the next step sees roughly the last 50 ms sleep, not ten seconds.
        last = now;
        // Events are still polled about twenty times a second, which is how the focus gain that
        // ends the pause gets noticed.
        if (lifecycle.enginePaused()) {
            SDL_Delay(50);
            continue;
        }
        if (movie) {
            // The movie plays with the engine paused: no player-loop iteration until it ends.
            movie->Advance(options.fixedDt > 0 ? options.fixedDt : realDelta);
            // Nothing is drawn on the pass that ends the movie; the world steps again on the next
            // one.
            if (movie->finished()) {
                movie.reset();
                PlayerPrefs::Save();
            } else if (sdl.window) {
                movieScreen->Draw(*movie);
                SDL_RenderPresent(sdl.renderer);
            }
        } else {
            // A fixed step applies from the first frame on. In real time the first frame gets 0,
            // so start-up time does not move the game.
            world.Step(options.fixedDt > 0 ? options.fixedDt : (frame == 0 ? 0.0f : realDelta));
            if (sdl.window) {
                drawer->Draw();
                // Capturing has to sit between drawing and presenting, while the finished picture
                // is still in the back buffer.
                recording->Capture(frame);
                if (frame > 0) SDL_RenderPresent(sdl.renderer);  // the first frame is rendered without presenting
                if (recording->HasPending()) {
                    // The playback overlay pauses the engine while it shows, as the app going to the background does.
                    PlayerPrefs::Save();
                    running = recording->ShowPending();
                    PlayerPrefs::Save();
                    // Restarting both clocks keeps the time spent in the overlay out of the next
                    // delta and out of the frame schedule.
                    last = SDL_GetPerformanceCounter();
                    nextFrame = last;
                }
            }
            movie = Handheld::TakePendingMovie();
            if (movie) PlayerPrefs::Save();
        }
        // A fixed step runs unpaced, and so does a headless run, except that a movie in real time
        // is paced even without a window.
        if ((sdl.window || movie) && options.fixedDt <= 0) {
            // Sleep until the next frame is due: every N display refreshes, without busy-waiting.
            nextFrame += Uint64(FrameInterval(Application::targetFrameRate, refreshHz) * double(frequency));
            Uint64 after = SDL_GetPerformanceCounter();
            // The comparison also guards the unsigned subtraction, which would wrap for a late
            // frame. A late frame restarts the schedule from now, so no burst of short frames
            // follows.
            if (nextFrame > after)
                SDL_Delay(Uint32(double(nextFrame - after) * 1000.0 / double(frequency)));
            else
                nextFrame = after;
        }
    }

    int status = 0;
    // The last frame is drawn again because the loop may have presented it already, or never drawn
    // it when headless.
    if (!options.screenshotFile.empty() && sdl.renderer) {
        if (movie)
            movieScreen->Draw(*movie);
        else
            drawer->Draw();
        if (!SavePng(sdl.renderer, options.screenshotFile, err)) status = 1;
    }
    lifecycle.Quit();
    // The sink must go before `trace` is destroyed on return.
    EventTrace::SetSink(nullptr);
    return status;
}

}  // namespace engine::host
