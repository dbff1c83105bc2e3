/*
 * Draws one red particle through SceneRenderer into a surface in memory, once in world space and
 * once in its emitter's own space, and reads two pixels to see where it landed. The origin falls
 * on pixel 100, 50, and the object, 5 units to the right at 10 pixels each, on 150, 50.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include "engine/core/application.hpp"
#include "engine/core/world.hpp"
#include "engine/host/scene_renderer.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/ellipsoid_particle_emitter.hpp"

using namespace engine;

// An emitter that keeps its particles in its own space has them drawn where its object is, not at the origin.
TEST(ParticleDrawing, AnEmitterInItsOwnSpaceDrawsItsParticlesAroundItsObject) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    auto red = [&](int x, int y) {
        auto* p = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    {
        // The inner block ends the world, and with it the scene's objects, before the renderer and
        // surface are destroyed.
        World world;
        Screen::width = 200;
        Screen::height = 100;
        auto* cameraObject = GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;  // 10 pixels a unit
        camera->backgroundColor = Color::blue;

        for (bool worldSpace : {true, false}) {
            auto* dots = GameObject::Create("dots");
            dots->transform()->SetPosition({5, 0, 0});
            auto* emitter = dots->AddComponent<EllipsoidParticleEmitter>();
            dots->AddComponent<ParticleRenderer>();
            // With emission off, the particle set by hand below is the only one drawn.
            emitter->emit = false;
            emitter->useWorldSpace = worldSpace;
            Particle dot;
            // Two units are 20 pixels, so the dot covers the pixel tested at its centre but stays
            // well clear of the other, 50 pixels away.
            dot.size = 2;
            dot.color = Color::red;
            dot.energy = dot.startEnergy = 100;
            emitter->SetParticles({dot});
            host::SceneRenderer(renderer).Draw();
            EXPECT_EQ(red(100, 50), worldSpace) << "the origin, worldSpace " << worldSpace;
            EXPECT_EQ(red(150, 50), !worldSpace) << "the object, worldSpace " << worldSpace;
            // Destroyed at once, because the first emitter's dot would otherwise still show at the
            // origin in the second pass.
            Object::DestroyImmediate(dots);
        }
        // Screen's size is static, so it is set back for later tests.
        Screen::width = 1280;
        Screen::height = 720;
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
