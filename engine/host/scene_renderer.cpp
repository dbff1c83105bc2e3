#include "engine/host/scene_renderer.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/application.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/host/system_fonts.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/ellipsoid_particle_emitter.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_filter.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/data_folder.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace engine::host {
namespace {

constexpr int kTextMeshPixels = 48;  // text meshes are drawn from this size and scaled to their world size
constexpr size_t kTextCacheLimit = 512;

SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Where the text block starts across and down its box, for an anchor or alignment: 0, 0.5 or 1.
Vector2 AnchorFactors(TextAnchor anchor) {
    int i = int(anchor);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    oneTriangleAtATime_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!TTF_WasInit() && TTF_Init() != 0) Debug::LogError(std::string("text drawing unavailable: ") + TTF_GetError());
}

SceneRenderer::~SceneRenderer() {
    for (auto& [key, entry] : textures_) SDL_DestroyTexture(entry.second);
    for (auto& [key, image] : texts_) SDL_DestroyTexture(image.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

SDL_FPoint SceneRenderer::ToScreen(Vector3 world, Camera* camera) const {
    Vector3 s = camera ? camera->WorldToScreenPoint(world) : world;
    return {s.x, float(height_) - s.y};
}

void SceneRenderer::Triangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices, SDL_Texture* texture,
                              Camera* camera) {
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const Vertex& v : vertices) {
        if (camera && camera->WorldToScreenPoint(v.world).z < camera->nearClipPlane) return;  // behind the camera
        // Texture rows run from the top in SDL, from the bottom in the engine.
        out.push_back({ToScreen(v.world, camera), ToSdl(v.color), {v.uv.x, 1.0f - v.uv.y}});
    }
    if (!oneTriangleAtATime_) {
        SDL_RenderGeometry(renderer_, texture, out.data(), int(out.size()), indices.data(), int(indices.size()));
        return;
    }
    for (size_t i = 0; i + 3 <= indices.size(); i += 3)
        SDL_RenderGeometry(renderer_, texture, out.data(), int(out.size()), indices.data() + i, 3);
}

void SceneRenderer::Quad(const Vector3 c[4], Color color, SDL_Texture* texture, Camera* camera, Vector2 uvMin, Vector2 uvMax) {
    std::vector<Vertex> v = {{c[0], {uvMin.x, uvMin.y}, color},
                             {c[1], {uvMax.x, uvMin.y}, color},
                             {c[2], {uvMax.x, uvMax.y}, color},
                             {c[3], {uvMin.x, uvMax.y}, color}};
    Triangles(v, {0, 1, 2, 0, 2, 3}, texture, camera);
}

SDL_Texture* SceneRenderer::TextureOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) return nullptr;
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && !it->second.first.expired()) return it->second.second;
    SDL_Surface* surface = nullptr;
    if (!texture->path.empty()) {
        try {
            surface = IMG_Load(DataFolder::Current().Resolve(texture->path).string().c_str());
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
        if (!surface) Debug::LogError("texture " + texture->path + " not drawn: " + IMG_GetError());
    } else if (!texture->pixels.empty()) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, texture->width, texture->height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) std::memcpy(surface->pixels, texture->pixels.data(), texture->pixels.size() * 4);
    }
    SDL_Texture* made = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (made) SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    if (it != textures_.end()) SDL_DestroyTexture(it->second.second);
    textures_[texture.get()] = {texture, made};
    return made;
}

TTF_Font* SceneRenderer::FontOf(const std::shared_ptr<Font>& font, int pixelSize) {
    std::string file = kSystemFont;
    if (font && !font->path.empty()) {
        try {
            file = DataFolder::Current().Resolve(font->path).string();
        } catch (const std::exception& e) {
            Debug::LogError(e.what());
        }
    }
    auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* opened = TTF_OpenFont(file.c_str(), pixelSize);
    if (!opened && file != kSystemFont) opened = TTF_OpenFont(kSystemFont, pixelSize);
    if (!opened) Debug::LogError("font " + file + " not opened: " + TTF_GetError());
    fonts_[key] = opened;
    return opened;
}

SceneRenderer::TextImage SceneRenderer::TextOf(const std::string& text, const std::shared_ptr<Font>& font, int pixelSize) {
    std::string key = (font ? font->path : "") + "|" + std::to_string(pixelSize) + "|" + text;
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    TextImage image;
    if (TTF_Font* f = FontOf(font, pixelSize); f && !text.empty()) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            image = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
            SDL_FreeSurface(s);
        }
    }
    if (texts_.size() >= kTextCacheLimit) {
        for (auto& [k, old] : texts_) SDL_DestroyTexture(old.texture);
        texts_.clear();
    }
    texts_[key] = image;
    return image;
}

void SceneRenderer::DrawRenderer(Renderer& r, Camera& camera) {
    // A renderer's property block overrides its material's tint and main texture.
    const MaterialPropertyBlock& block = r.propertyBlock();
    Color tint = block.GetColor(Material::kColor).value_or(r.material ? r.material->color : Color::white);
    std::shared_ptr<Texture> mainTexture = block.GetTexture(Material::kMainTexture);
    if (!mainTexture && r.material) mainTexture = r.material->mainTexture;
    SDL_Texture* materialTexture = TextureOf(mainTexture);
    Transform* t = r.transform();

    if (auto* s = dynamic_cast<SpriteRenderer*>(&r)) {
        if (!s->sprite) return;
        auto corners = s->WorldCorners();  // already mirrored by a flip, so the texture is laid on as it is
        const Sprite& sprite = *s->sprite;
        Vector2 uvMin{0, 0}, uvMax{1, 1};
        if (sprite.texture && sprite.texture->width > 0 && sprite.texture->height > 0) {
            float w = float(sprite.texture->width), h = float(sprite.texture->height);
            uvMin = {sprite.rect.x / w, sprite.rect.y / h};
            uvMax = {(sprite.rect.x + sprite.rect.width) / w, (sprite.rect.y + sprite.rect.height) / h};
        }
        Quad(corners.data(), s->color * tint, TextureOf(sprite.texture), &camera, uvMin, uvMax);
    } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r)) {
        if (!skinned->sharedMesh) return;
        const Mesh& mesh = *skinned->sharedMesh;
        std::vector<Vector3> world = skinned->SkinnedVertices();
        std::vector<Vertex> v;
        for (size_t i = 0; i < world.size(); ++i)
            v.push_back({world[i], i < mesh.uv.size() ? mesh.uv[i] : Vector2(), (i < mesh.colors.size() ? mesh.colors[i] : Color::white) * tint});
        Triangles(v, mesh.triangles, materialTexture, &camera);
    } else if (auto* text = dynamic_cast<MeshRenderer*>(&r) ? r.GetComponent<TextMesh>() : nullptr) {
        // A text mesh draws through its object's mesh renderer, whose own mesh is empty.
        TextImage image = TextOf(text->text, text->font, kTextMeshPixels);
        if (!image.texture) return;
        float size = text->fontSize > 0 ? float(text->fontSize) : 13.0f;
        float worldHeight = text->characterSize * size * 0.1f;
        float worldWidth = worldHeight * float(image.width) / float(image.height);
        Vector2 f = AnchorFactors(text->anchor);
        Vector3 origin = t->position();
        Vector3 right = t->right() * t->lossyScale().x, up = t->up() * t->lossyScale().y;
        Vector3 bottomLeft = origin - right * (worldWidth * f.x) - up * (worldHeight * (1 - f.y));
        Vector3 c[4] = {bottomLeft, bottomLeft + right * worldWidth, bottomLeft + right * worldWidth + up * worldHeight,
                        bottomLeft + up * worldHeight};
        Quad(c, text->color * tint, image.texture, &camera);
    } else if (dynamic_cast<MeshRenderer*>(&r)) {
        auto* filter = r.GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) return;
        const Mesh& mesh = *filter->sharedMesh;
        Matrix4x4 toWorld = t->localToWorldMatrix();
        Vector2 scale = r.material ? r.material->mainTextureScale : Vector2::one;
        Vector2 offset = r.material ? r.material->mainTextureOffset : Vector2::zero;
        std::vector<Vertex> v;
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
            v.push_back({toWorld.MultiplyPoint3x4(mesh.vertices[i]), Vector2(uv.x * scale.x + offset.x, uv.y * scale.y + offset.y),
                         (i < mesh.colors.size() ? mesh.colors[i] : Color::white) * tint});
        }
        Triangles(v, mesh.triangles, materialTexture, &camera);
    } else if (auto* line = dynamic_cast<LineRenderer*>(&r)) {
        std::vector<Vector3> points = line->WorldPositions();
        if (points.size() < 2) return;
        float total = 0;
        for (size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(points[i - 1], points[i]);
        float along = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            Vector3 a = points[i - 1], b = points[i];
            float segment = Vector3::Distance(a, b);
            float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + segment) / total : 1;
            along += segment;
            Vector3 dir = (b - a).normalized();
            Vector3 side(-dir.y, dir.x, 0);
            float w0 = Mathf::Lerp(line->startWidth, line->endWidth, t0) * 0.5f;
            float w1 = Mathf::Lerp(line->startWidth, line->endWidth, t1) * 0.5f;
            Color c0 = Color::Lerp(line->startColor, line->endColor, t0) * tint;
            Color c1 = Color::Lerp(line->startColor, line->endColor, t1) * tint;
            // Each segment takes the whole texture, so a dotted material repeats along the line.
            std::vector<Vertex> v = {{a - side * w0, {0, 0}, c0}, {b - side * w1, {1, 0}, c1}, {b + side * w1, {1, 1}, c1},
                                     {a + side * w0, {0, 1}, c0}};
            Triangles(v, {0, 1, 2, 0, 2, 3}, materialTexture, &camera);
        }
    } else if (dynamic_cast<ParticleSystemRenderer*>(&r) || dynamic_cast<ParticleRenderer*>(&r)) {
        std::vector<Particle> particles;
        bool local = false;
        if (auto* ps = r.GetComponent<ParticleSystem>()) {
            particles = ps->particles();
            local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
        } else if (auto* emitter = r.GetComponent<EllipsoidParticleEmitter>()) {
            particles = emitter->particles();
            local = !emitter->useWorldSpace;
        }
        for (const Particle& p : particles) {
            Vector3 at = local ? t->TransformPoint(p.position) : p.position;
            float h = p.size * 0.5f;
            Vector3 c[4] = {at + Vector3(-h, -h, 0), at + Vector3(h, -h, 0), at + Vector3(h, h, 0), at + Vector3(-h, h, 0)};
            Quad(c, p.color * tint, materialTexture, &camera);
        }
    }
}

void SceneRenderer::DrawGraphic(Graphic& g, Camera* camera, float scale) {
    RectTransform* rt = g.rectTransform();
    if (!rt) return;
    auto corners = rt->GetWorldCorners();
    if (auto* image = dynamic_cast<Image*>(&g)) {
        SDL_Texture* texture = nullptr;
        Vector2 uvMin{0, 0}, uvMax{1, 1};
        if (image->sprite) {
            texture = TextureOf(image->sprite->texture);
            if (auto& tex = image->sprite->texture; tex && tex->width > 0 && tex->height > 0) {
                const Rect& r = image->sprite->rect;
                uvMin = {r.x / tex->width, r.y / tex->height};
                uvMax = {(r.x + r.width) / tex->width, (r.y + r.height) / tex->height};
            }
        }
        Quad(corners.data(), g.drawnColor(), texture, camera, uvMin, uvMax);
    } else if (auto* text = dynamic_cast<Text*>(&g)) {
        int pixels = std::max(1, int(std::lround(float(text->fontSize) * scale)));
        TTF_Font* font = FontOf(text->font, pixels);
        if (!font) return;
        auto measure = [&](std::string_view run) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, std::string(run).c_str(), &w, &h);
            return float(w) / scale;
        };
        std::vector<std::string> lines = text->Lines(measure);
        Rect r = rt->rect();
        Vector2 f = AnchorFactors(text->alignment);
        float lineHeight = float(text->fontSize) * text->lineSpacing;
        float blockHeight = lineHeight * float(lines.size());
        Matrix4x4 toWorld = rt->localToWorldMatrix();
        for (size_t i = 0; i < lines.size(); ++i) {
            TextImage image = TextOf(lines[i], text->font, pixels);
            if (!image.texture) continue;
            float width = float(image.width) / scale, height = float(image.height) / scale;
            float x = r.x + (r.width - width) * f.x;
            float top = r.y + r.height - (r.height - blockHeight) * f.y - lineHeight * float(i);
            float y = top - (lineHeight + height) * 0.5f;
            Vector3 c[4] = {toWorld.MultiplyPoint3x4({x, y, 0}), toWorld.MultiplyPoint3x4({x + width, y, 0}),
                            toWorld.MultiplyPoint3x4({x + width, y + height, 0}), toWorld.MultiplyPoint3x4({x, y + height, 0})};
            Quad(c, g.drawnColor(), image.texture, camera);
        }
    }
}

void SceneRenderer::DrawCamera(Camera& camera) {
    Rect area = camera.pixelRect();
    SDL_Rect clip{int(area.x), height_ - int(area.y + area.height), int(area.width), int(area.height)};
    SDL_RenderSetClipRect(renderer_, &clip);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        // Opaque, so it is copied in as it is: blending it would give the same pixels many times slower.
        SDL_Color c = ToSdl(camera.backgroundColor);
        SDL_BlendMode blend;
        SDL_GetRenderDrawBlendMode(renderer_, &blend);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    seen_.clear();
    for (Renderer* r : renderers_)
        if (camera.cullingMask & (1 << r->gameObject()->layer)) seen_.push_back(r);
    SortForDrawing(seen_);
    for (Renderer* r : seen_) DrawRenderer(*r, camera);
    for (Canvas* canvas : canvases_)
        if (canvas->renderMode == RenderMode::WorldSpace && canvas->eventCamera() == &camera)
            for (Graphic* g : canvas->GraphicsInDrawOrder()) DrawGraphic(*g, &camera, 1.0f);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::Draw() {
    int width = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height_);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The scene is searched once a frame; each camera picks what it sees from these lists.
    renderers_.clear();
    for (Renderer* r : FindObjectsOfType<Renderer>())
        if (r->isActiveAndEnabled()) renderers_.push_back(r);
    canvases_.clear();
    for (Canvas* canvas : FindObjectsOfType<Canvas>())
        if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) canvases_.push_back(canvas);
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) DrawCamera(*camera);

    std::vector<Canvas*> overlays;
    for (Canvas* canvas : canvases_)
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) overlays.push_back(canvas);
    std::stable_sort(overlays.begin(), overlays.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : overlays)
        for (Graphic* g : canvas->GraphicsInDrawOrder()) DrawGraphic(*g, nullptr, canvas->scaleFactor());
}

}  // namespace engine::host
