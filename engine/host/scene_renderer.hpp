#pragma once
// Draws the current world into an SDL renderer: every camera from low depth to high (its background, then its
// renderers in sorting order), then the overlay canvases. Textures and text are made on first use and kept.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Camera;
class Texture;
class Font;
class Renderer;
class Graphic;
class Canvas;
}  // namespace engine

namespace engine::host {

class SceneRenderer {
public:
    explicit SceneRenderer(SDL_Renderer* renderer);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    void Draw();

private:
    struct Vertex {
        Vector3 world;
        Vector2 uv;
        Color color;
    };
    struct TextImage {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    void DrawCamera(Camera& camera);
    void DrawRenderer(Renderer& r, Camera& camera);
    void DrawGraphic(Graphic& g, Camera* camera, float scale);
    // Triangles of world points seen through the camera (or, without one, already in screen pixels).
    void Triangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices, SDL_Texture* texture, Camera* camera);
    void Quad(const Vector3 corners[4], Color color, SDL_Texture* texture, Camera* camera, Vector2 uvMin = {0, 0},
              Vector2 uvMax = {1, 1});
    SDL_Texture* TextureOf(const std::shared_ptr<Texture>& texture);
    TTF_Font* FontOf(const std::shared_ptr<Font>& font, int pixelSize);
    TextImage TextOf(const std::string& text, const std::shared_ptr<Font>& font, int pixelSize);
    SDL_FPoint ToScreen(Vector3 world, Camera* camera) const;

    SDL_Renderer* renderer_;
    // The software renderer draws two triangles that make an upright rectangle as one copy of the texture, which
    // can mirror it but not turn it: a sprite turned by a quarter would come out mirrored. Triangles are handed
    // to it one at a time, which never make such a rectangle.
    bool oneTriangleAtATime_ = false;
    int height_ = 0;
    std::map<const Texture*, std::pair<std::weak_ptr<Texture>, SDL_Texture*>> textures_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, TextImage> texts_;
    // This frame's enabled renderers and root canvases, and the renderers one camera sees.
    std::vector<Renderer*> renderers_;
    std::vector<Canvas*> canvases_;
    std::vector<Renderer*> seen_;
};

}  // namespace engine::host
