#pragma once
// A drawing target in memory for the software renderer, so drawing tests need no display; and an orthographic
// main camera whose view, 20 x 10 units around the origin, fills it.
#include <SDL.h>

#include <tuple>

#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace engine_test {

class Offscreen {
public:
    Offscreen(int w, int h)
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // as the shell draws
    }
    ~Offscreen() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The pixel at x, y counted from the top left.
    SDL_Color At(int x, int y) const {
        auto* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    std::tuple<int, int, int> Rgb(int x, int y) const {
        SDL_Color c = At(x, y);
        return {c.r, c.g, c.b};
    }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

// For a 200 x 100 pixel target: one unit is ten pixels, the origin at the centre.
inline engine::Camera* MakeViewCamera(engine::Color background) {
    engine::Screen::width = 200;
    engine::Screen::height = 100;
    auto* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camera->backgroundColor = background;
    go->transform()->SetPosition({0, 0, -10});
    return camera;
}

}  // namespace engine_test
