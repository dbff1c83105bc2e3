#pragma once
// Draws the current world into an SDL renderer: every camera from low depth to high (its background, then its
// renderers in sorting order), then the overlay canvases. Textures and text are made on first use and kept.
#include <SDL.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/vector2.hpp"
#include "engine/core/vector3.hpp"

typedef struct _TTF_Font TTF_Font;

namespace engine {
class Camera;
struct CameraProjection;
class Texture;
class Font;
class Renderer;
class Graphic;
class Canvas;
}  // namespace engine

namespace engine::host {

class SceneRenderer {
public:
    // How triangles reach the SDL renderer. Batched hands over each run of triangles with the same texture and
    // blend mode in one call, copies opaque ones in without blending and fills a plain upright rectangle as one,
    // which all give the same pixels faster. OneByOne hands over every triangle blended in a call of its own: the
    // plain way Batched is checked against.
    enum class Submission { Batched, OneByOne };

    explicit SceneRenderer(SDL_Renderer* renderer, Submission submission = Submission::Batched);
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
    // A texture as drawn: whether all its pixels are opaque decides whether it needs blending.
    struct Drawn {
        SDL_Texture* texture = nullptr;
        bool opaque = true;
    };
    struct Made {
        std::weak_ptr<Texture> source;
        Drawn drawn;
    };

    void DrawCamera(Camera& camera);
    void DrawRenderer(Renderer& r, const CameraProjection& camera);
    void DrawGraphic(Graphic& g, const CameraProjection* camera, float scale);
    // Triangles of world points seen through the camera (or, without one, already in screen pixels).
    bool Project(std::span<const Vertex> vertices, const CameraProjection* camera);
    void AddTriangles(std::span<const int> indices, Drawn texture);
    void Triangles(std::span<const Vertex> vertices, std::span<const int> indices, Drawn texture,
                   const CameraProjection* camera);
    void Quad(const Vector3 corners[4], Color color, Drawn texture, const CameraProjection* camera,
              Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1});
    // The pixels of the projected quad when it is an upright rectangle of one opaque colour on whole pixels, which
    // its two triangles fill exactly as a filled rectangle does, many times faster.
    std::optional<SDL_Rect> PlainPixelRect(Drawn texture) const;
    // Hands the triangles gathered so far to the SDL renderer.
    void Flush();
    Drawn TextureOf(const std::shared_ptr<Texture>& texture);
    TTF_Font* FontOf(const std::shared_ptr<Font>& font, int pixelSize);
    TextImage TextOf(const std::string& text, const std::shared_ptr<Font>& font, int pixelSize);

    SDL_Renderer* renderer_;
    Submission submission_;
    int height_ = 0;
    SDL_BlendMode drawBlend_ = SDL_BLENDMODE_NONE;  // the renderer's own, for untextured triangles that blend
    std::map<const Texture*, Made> textures_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, TextImage> texts_;
    std::string textKey_;
    // This frame's enabled renderers, root canvases and overlay canvases, and the renderers one camera sees; kept
    // from frame to frame, as are the vertex lists, so drawing allocates nothing once they have grown.
    std::vector<Renderer*> renderers_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> overlays_;
    std::vector<Renderer*> seen_;
    std::vector<Vertex> meshVertices_;
    std::vector<SDL_Vertex> screen_;  // the vertices of the triangles at hand, in screen pixels
    // The triangles not yet handed over, and the texture and blend mode they share.
    std::vector<SDL_Vertex> batch_;
    std::vector<int> sequence_;  // 0, 1, 2, ...
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_NONE;
};

}  // namespace engine::host
