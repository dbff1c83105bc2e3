/*
 * Turns the world's cameras, renderers and canvases into triangles for SDL. Draw lists what is
 * enabled and goes through the cameras, then the overlays; DrawRenderer and DrawGraphic build
 * world or screen corners, Project turns them into screen_, and AddTriangles copies them to batch_
 * until the texture or blend mode changes. Drawing order is kept by merging only neighbouring
 * triangles. Whatever bypasses the batch, changes the clip or destroys a cached texture therefore
 * needs an empty batch, which Flush provides.
 */
#include "engine/host/scene_renderer.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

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
// Up to 2^24 = 16777216 a float can hold every whole number; from there on all floats are whole,
// so a test for whole pixels would mean nothing.
constexpr float kPixelLimit = 1 << 24;  // screen coordinates beyond are not taken for whole pixels

// Clamped first, since a channel above 1 would not fit a byte, then rounded to nearest: 0.5 gives
// 127.5 + 0.5 = 128.
SDL_Color ToSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Stops at the first pixel whose alpha is below 255. A surface that can't be converted counts as
// not opaque, which costs blending but keeps the picture right.
bool AllOpaque(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        // Rows are stepped by the pitch, as a surface may pad them.
        const Uint8* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w && opaque; ++x) opaque = row[x * 4 + 3] == 255;
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

// Where the text block starts across and down its box, for an anchor or alignment: 0, 0.5 or 1.
Vector2 AnchorFactors(TextAnchor anchor) {
    // The values run three to a row: 5 gives 5 % 3 = 2 and 5 / 3 = 1, so factors of 1 across and
    // 0.5 down.
    int i = int(anchor);
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Submission submission)
    : renderer_(renderer), submission_(submission) {
    // Failure is only logged: fonts then fail to open and text is left out while everything else
    // draws.
    if (!TTF_WasInit() && TTF_Init() != 0) Debug::LogError(std::string("text drawing unavailable: ") + TTF_GetError());
}

// The cached textures belong to the SDL renderer, which has to outlive this object.
SceneRenderer::~SceneRenderer() {
    for (auto& [key, made] : textures_) SDL_DestroyTexture(made.drawn.texture);
    for (auto& [key, image] : texts_) SDL_DestroyTexture(image.texture);
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

// Refills screen_ with one entry per vertex, in order, so the caller's indices fit it. There is no
// clipping at the near plane: a single vertex in front of it rejects the whole list, be it a quad
// or a full mesh. On false, screen_ is only partly filled and must not be used.
bool SceneRenderer::Project(std::span<const Vertex> vertices, const CameraProjection* camera) {
    screen_.clear();
    for (const Vertex& v : vertices) {
        Vector3 s = camera ? camera->WorldToScreenPoint(v.world) : v.world;
        if (camera && s.z < camera->nearClipPlane) return false;  // behind the camera
        // Texture rows run from the top in SDL, from the bottom in the engine.
        screen_.push_back({{s.x, float(height_) - s.y}, ToSdl(v.color), {v.uv.x, 1.0f - v.uv.y}});
    }
    return true;
}

void SceneRenderer::Triangles(std::span<const Vertex> vertices, std::span<const int> indices, Drawn texture,
                              const CameraProjection* camera) {
    if (Project(vertices, camera)) AddTriangles(indices, texture);
}

void SceneRenderer::AddTriangles(std::span<const int> indices, Drawn texture) {
    // Leftover indices that make no full triangle are ignored: 7 indices give two triangles.
    for (size_t i = 0; i + 3 <= indices.size(); i += 3) {
        const int* corner = indices.data() + i;
        auto outside = [&](int k) { return k < 0 || size_t(k) >= screen_.size(); };
        if (outside(corner[0]) || outside(corner[1]) || outside(corner[2])) continue;  // as SDL refuses it
        bool opaque = texture.opaque && submission_ == Submission::Batched;
        // Three corners of full alpha interpolate to full alpha everywhere, so with an opaque
        // texture blending would change nothing.
        for (int k = 0; k < 3; ++k) opaque = opaque && screen_[size_t(corner[k])].color.a == 255;
        // A textured triangle that isn't opaque is blended by alpha; an untextured one follows the
        // blend mode the renderer had when the frame began.
        SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : texture.texture ? SDL_BLENDMODE_BLEND : drawBlend_;
        // The waiting triangles still need the old texture and blend mode, so they go out before
        // the new ones are stored.
        if (texture.texture != batchTexture_ || blend != batchBlend_) Flush();
        batchTexture_ = texture.texture;
        batchBlend_ = blend;
        // Copied by value, so the next Project can overwrite screen_ while these wait.
        for (int k = 0; k < 3; ++k) batch_.push_back(screen_[size_t(corner[k])]);
        if (submission_ == Submission::OneByOne) Flush();
    }
}

void SceneRenderer::Flush() {
    if (batch_.empty()) return;
    // Each triangle has vertices of its own, named by index: the software renderer takes two triangles that share
    // vertices, or six plain vertices, that make an upright rectangle for one copy of the texture, which can mirror
    // it but not turn it, so a sprite turned by a quarter would come out mirrored.
    while (sequence_.size() < batch_.size()) sequence_.push_back(int(sequence_.size()));
    // SDL takes the blend mode of geometry from the texture when there is one, otherwise from the
    // renderer, whose mode is put back after the call.
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
    else SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
    SDL_RenderGeometry(renderer_, batchTexture_, batch_.data(), int(batch_.size()), sequence_.data(), int(batch_.size()));
    if (!batchTexture_) SDL_SetRenderDrawBlendMode(renderer_, drawBlend_);
    batch_.clear();
}

void SceneRenderer::Quad(const Vector3 c[4], Color color, Drawn texture, const CameraProjection* camera, Vector2 uvMin,
                         Vector2 uvMax) {
    // Corners go around the quad, with c[0] at uvMin and c[2] at uvMax; the two triangles below
    // share the diagonal between them.
    const Vertex v[] = {{c[0], {uvMin.x, uvMin.y}, color},
                        {c[1], {uvMax.x, uvMin.y}, color},
                        {c[2], {uvMax.x, uvMax.y}, color},
                        {c[3], {uvMin.x, uvMax.y}, color}};
    if (!Project(v, camera)) return;
    if (std::optional<SDL_Rect> area = PlainPixelRect(texture)) {
        // The fill goes straight to SDL, so triangles gathered earlier must be drawn first or they
        // would end up on top of it.
        Flush();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, screen_[0].color.r, screen_[0].color.g, screen_[0].color.b, 255);
        SDL_RenderFillRect(renderer_, &*area);
        SDL_SetRenderDrawBlendMode(renderer_, drawBlend_);
        return;
    }
    static constexpr int kCorners[] = {0, 1, 2, 0, 2, 3};
    AddTriangles(kCorners, texture);
}

// Reads the first four entries of screen_, so it has to follow a successful Project of exactly
// this quad. Any doubt gives nullopt, and the quad is drawn as triangles.
std::optional<SDL_Rect> SceneRenderer::PlainPixelRect(Drawn texture) const {
    if (texture.texture || submission_ != Submission::Batched || screen_[0].color.a != 255) return std::nullopt;
    SDL_FPoint p[4];
    for (int k = 0; k < 4; ++k) {
        const SDL_Vertex& v = screen_[size_t(k)];
        if (std::memcmp(&v.color, &screen_[0].color, sizeof v.color) != 0) return std::nullopt;
        p[k] = v.position;
        // The limit also keeps the later conversion to int in range and rules out infinity; a NaN
        // fails the comparison with its floor.
        auto wholePixel = [](float f) { return f == std::floor(f) && std::fabs(f) < kPixelLimit; };
        if (!wholePixel(p[k].x) || !wholePixel(p[k].y)) return std::nullopt;
    }
    // Two layouts pass: edge 0-1 lying flat, or standing upright as after a quarter turn. In both,
    // corners 0 and 2 are opposite, so these two give the extent.
    bool upright = (p[0].x == p[3].x && p[1].x == p[2].x && p[0].y == p[1].y && p[2].y == p[3].y) ||
                   (p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[0].y == p[3].y);
    if (!upright) return std::nullopt;
    // Mirrored quads have their corners swapped, hence min and max. Corners 0 at (10, 20) and 2 at
    // (50, 5) give x 10, y 5, width 40, height 15.
    int x0 = int(std::min(p[0].x, p[2].x)), x1 = int(std::max(p[0].x, p[2].x));
    int y0 = int(std::min(p[0].y, p[2].y)), y1 = int(std::max(p[0].y, p[2].y));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

// A null texture gives the default Drawn, which has no texture and counts as opaque, so the shape
// is drawn in its plain colour. Failed loads are kept too, so a missing file is neither read nor
// logged again every frame.
SceneRenderer::Drawn SceneRenderer::TextureOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) return {};
    auto it = textures_.find(texture.get());
    // The key is only an address, which a new texture can get after an old one is freed. The
    // expired weak pointer tells such a leftover entry apart.
    if (it != textures_.end() && !it->second.source.expired()) return it->second.drawn;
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
        // Rows of a 32-bit surface are width * 4 bytes without padding, so one copy covers them
        // all.
        if (surface) std::memcpy(surface->pixels, texture->pixels.data(), texture->pixels.size() * 4);
    }
    Drawn made;
    if (surface) {
        made = {SDL_CreateTextureFromSurface(renderer_, surface), AllOpaque(surface)};
        SDL_FreeSurface(surface);
    }
    if (!made.texture) made.opaque = true;  // drawn in its plain colour
    if (it != textures_.end()) {
        // Waiting triangles may still use the leftover texture about to be destroyed.
        Flush();
        SDL_DestroyTexture(it->second.drawn.texture);
    }
    textures_[texture.get()] = {texture, made};
    return made;
}

// Fonts are kept by resolved file and pixel size. When the system font stands in for a file that
// won't open, it is stored under the requested file's key, and a complete failure is stored as
// null, so neither is tried again.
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
    // Path, size and text make the key, such as "fonts/a.ttf|48|Score"; without a font the path
    // part is empty. The member string keeps its storage between lookups.
    textKey_.assign(font ? font->path : "").append("|").append(std::to_string(pixelSize)).append("|").append(text);
    if (auto it = texts_.find(textKey_); it != texts_.end()) return it->second;
    TextImage image;
    if (TTF_Font* f = FontOf(font, pixelSize); f && !text.empty()) {
        // Rendered in white, so one image serves every colour: the vertex colour tints it when
        // drawn.
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})) {
            image = {SDL_CreateTextureFromSurface(renderer_, s), s->w, s->h};
            SDL_FreeSurface(s);
        }
    }
    // At the limit the whole cache is emptied, after drawing the triangles that still use its
    // textures. The new image is stored afterwards and so survives, but images returned earlier
    // are gone: a caller has to hand each to Quad before asking for the next.
    if (texts_.size() >= kTextCacheLimit) {
        Flush();
        for (auto& [k, old] : texts_) SDL_DestroyTexture(old.texture);
        texts_.clear();
    }
    texts_[textKey_] = image;
    return image;
}

void SceneRenderer::DrawRenderer(Renderer& r, const CameraProjection& camera) {
    // A renderer's property block overrides its material's tint and main texture.
    const MaterialPropertyBlock& block = r.propertyBlock();
    // The block's colour replaces the material's; it is not multiplied with it. Without either,
    // the tint is white and changes nothing.
    Color tint = block.GetColor(Material::kColor).value_or(r.material ? r.material->color : Color::white);
    std::shared_ptr<Texture> mainTexture = block.GetTexture(Material::kMainTexture);
    if (!mainTexture && r.material) mainTexture = r.material->mainTexture;
    Drawn materialTexture = TextureOf(mainTexture);
    Transform* t = r.transform();

    // The casts are tried in order. A text mesh also has a MeshRenderer, so its test has to come
    // before the plain mesh one.
    if (auto* s = dynamic_cast<SpriteRenderer*>(&r)) {
        if (!s->sprite) return;
        auto corners = s->WorldCorners();  // already mirrored by a flip, so the texture is laid on as it is
        const Sprite& sprite = *s->sprite;
        Vector2 uvMin{0, 0}, uvMax{1, 1};
        if (sprite.texture && sprite.texture->width > 0 && sprite.texture->height > 0) {
            float w = float(sprite.texture->width), h = float(sprite.texture->height);
            // Pixels become fractions of the texture: a rect at x 64, 32 wide, in a texture 256
            // wide covers u from 0.25 to 0.375. Without a known size the whole texture is used.
            uvMin = {sprite.rect.x / w, sprite.rect.y / h};
            uvMax = {(sprite.rect.x + sprite.rect.width) / w, (sprite.rect.y + sprite.rect.height) / h};
        }
        Quad(corners.data(), s->color * tint, TextureOf(sprite.texture), &camera, uvMin, uvMax);
    } else if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r)) {
        if (!skinned->sharedMesh) return;
        const Mesh& mesh = *skinned->sharedMesh;
        // These points are already in world space, so no matrix is applied. Vertices beyond the uv
        // or colour list get uv (0, 0) or white.
        std::vector<Vector3> world = skinned->SkinnedVertices();
        meshVertices_.clear();
        for (size_t i = 0; i < world.size(); ++i)
            meshVertices_.push_back({world[i], i < mesh.uv.size() ? mesh.uv[i] : Vector2(), (i < mesh.colors.size() ? mesh.colors[i] : Color::white) * tint});
        Triangles(meshVertices_, mesh.triangles, materialTexture, &camera);
    } else if (auto* text = dynamic_cast<MeshRenderer*>(&r) ? r.GetComponent<TextMesh>() : nullptr) {
        // A text mesh draws through its object's mesh renderer, whose own mesh is empty.
        TextImage image = TextOf(text->text, text->font, kTextMeshPixels);
        if (!image.texture) return;
        float size = text->fontSize > 0 ? float(text->fontSize) : 13.0f;
        // Size comes from the text mesh, not from the image: characterSize 1 and fontSize 20 give
        // a height of 2 units, and an image of 120 x 60 pixels then makes it 4 wide. A fontSize of
        // 0 counts as 13.
        float worldHeight = text->characterSize * size * 0.1f;
        float worldWidth = worldHeight * float(image.width) / float(image.height);
        Vector2 f = AnchorFactors(text->anchor);
        Vector3 origin = t->position();
        Vector3 right = t->right() * t->lossyScale().x, up = t->up() * t->lossyScale().y;
        // The anchor factor counts down from the top while `up` points upward, hence 1 - f.y: a
        // top anchor (0) puts the bottom a full height below the origin, a bottom anchor (1) right
        // at it.
        Vector3 bottomLeft = origin - right * (worldWidth * f.x) - up * (worldHeight * (1 - f.y));
        Vector3 c[4] = {bottomLeft, bottomLeft + right * worldWidth, bottomLeft + right * worldWidth + up * worldHeight,
                        bottomLeft + up * worldHeight};
        // Marked as not opaque because the image is transparent around its letters.
        Quad(c, text->color * tint, {image.texture, false}, &camera);
    } else if (dynamic_cast<MeshRenderer*>(&r)) {
        auto* filter = r.GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh) return;
        const Mesh& mesh = *filter->sharedMesh;
        Matrix4x4 toWorld = t->localToWorldMatrix();
        Vector2 scale = r.material ? r.material->mainTextureScale : Vector2::one;
        Vector2 offset = r.material ? r.material->mainTextureOffset : Vector2::zero;
        meshVertices_.clear();
        for (size_t i = 0; i < mesh.vertices.size(); ++i) {
            Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2();
            // Scale comes before offset: u 0.5 with scale 2 and offset 0.25 becomes 1.25.
            meshVertices_.push_back({toWorld.MultiplyPoint3x4(mesh.vertices[i]), Vector2(uv.x * scale.x + offset.x, uv.y * scale.y + offset.y),
                         (i < mesh.colors.size() ? mesh.colors[i] : Color::white) * tint});
        }
        Triangles(meshVertices_, mesh.triangles, materialTexture, &camera);
    } else if (auto* line = dynamic_cast<LineRenderer*>(&r)) {
        std::vector<Vector3> points = line->WorldPositions();
        if (points.size() < 2) return;
        float total = 0;
        // The full length is needed first, since width and colour change with distance covered,
        // not with the point's index.
        for (size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(points[i - 1], points[i]);
        float along = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            Vector3 a = points[i - 1], b = points[i];
            float segment = Vector3::Distance(a, b);
            // Segments of length 1 and 3 cover 0 to 0.25 and 0.25 to 1. When all points coincide
            // the total is 0, and the fixed values avoid dividing by it.
            float t0 = total > 0 ? along / total : 0, t1 = total > 0 ? (along + segment) / total : 1;
            along += segment;
            Vector3 dir = (b - a).normalized();
            // The direction turned by a quarter in the xy plane: (1, 0, 0) gives (0, 1, 0). Lines
            // are thus flat in that plane, and a segment running along z has no width.
            Vector3 side(-dir.y, dir.x, 0);
            // Halved because the width is laid out to both sides of the line.
            float w0 = Mathf::Lerp(line->startWidth, line->endWidth, t0) * 0.5f;
            float w1 = Mathf::Lerp(line->startWidth, line->endWidth, t1) * 0.5f;
            Color c0 = Color::Lerp(line->startColor, line->endColor, t0) * tint;
            Color c1 = Color::Lerp(line->startColor, line->endColor, t1) * tint;
            // Each segment takes the whole texture, so a dotted material repeats along the line.
            Vector3 corners[4] = {a - side * w0, b - side * w1, b + side * w1, a + side * w0};
            const Vertex v[] = {{corners[0], {0, 0}, c0}, {corners[1], {1, 0}, c1}, {corners[2], {1, 1}, c1},
                                {corners[3], {0, 1}, c0}};
            static constexpr int kCorners[] = {0, 1, 2, 0, 2, 3};
            Triangles(v, kCorners, materialTexture, &camera);
        }
    } else if (dynamic_cast<ParticleSystemRenderer*>(&r) || dynamic_cast<ParticleRenderer*>(&r)) {
        const std::vector<Particle>* particles = nullptr;
        bool local = false;
        // A ParticleSystem on the object is preferred; the emitter is looked for only without one.
        // Each has its own way of saying that positions are local.
        if (auto* ps = r.GetComponent<ParticleSystem>()) {
            particles = &ps->particles();
            local = ps->simulationSpace == ParticleSystemSimulationSpace::Local;
        } else if (auto* emitter = r.GetComponent<EllipsoidParticleEmitter>()) {
            particles = &emitter->particles();
            local = !emitter->useWorldSpace;
        }
        if (!particles) return;
        // Taken once for all the particles: the same as the transform's TransformPoint gives for each.
        const Matrix4x4 toWorld = local ? t->localToWorldMatrix() : Matrix4x4::identity;
        for (const Particle& p : *particles) {
            Vector3 at = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            float h = p.size * 0.5f;
            // The square is laid out along the world's x and y axes after the position is
            // transformed, so the object's rotation and scale move particles but neither turn nor
            // resize them.
            Vector3 c[4] = {at + Vector3(-h, -h, 0), at + Vector3(h, -h, 0), at + Vector3(h, h, 0), at + Vector3(-h, h, 0)};
            Quad(c, p.color * tint, materialTexture, &camera);
        }
    }
}

// With a null camera the corners are taken as screen pixels. `scale` is the number of pixels per
// canvas unit and affects text only.
void SceneRenderer::DrawGraphic(Graphic& g, const CameraProjection* camera, float scale) {
    RectTransform* rt = g.rectTransform();
    if (!rt) return;
    auto corners = rt->GetWorldCorners();
    if (auto* image = dynamic_cast<Image*>(&g)) {
        Drawn texture;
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
        // Text is rendered at its final pixel size and measured back in canvas units: fontSize 14
        // at scale 1.5 opens a 21 pixel font, and an image 42 pixels wide counts as 28 units. At
        // least one pixel is asked for, even for a tiny scale.
        int pixels = std::max(1, int(std::lround(float(text->fontSize) * scale)));
        TTF_Font* font = FontOf(text->font, pixels);
        if (!font) return;
        // Widths are returned in canvas units, the units of the rectangle the lines are laid out
        // in.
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
            // An empty line has no image but keeps its place, as the position below depends on the
            // line's index.
            if (!image.texture) continue;
            float width = float(image.width) / scale, height = float(image.height) / scale;
            float x = r.x + (r.width - width) * f.x;
            // In a rectangle from y -50 to 50, two lines of 20 centred (f.y 0.5) start at 50 -
            // (100 - 40) * 0.5 = 20 and at 0.
            float top = r.y + r.height - (r.height - blockHeight) * f.y - lineHeight * float(i);
            // Centres the image in its line: with top 20, line height 20 and an image 24 high, y
            // is -2 and the image reaches up to 22, around the line's middle at 10.
            float y = top - (lineHeight + height) * 0.5f;
            Vector3 c[4] = {toWorld.MultiplyPoint3x4({x, y, 0}), toWorld.MultiplyPoint3x4({x + width, y, 0}),
                            toWorld.MultiplyPoint3x4({x + width, y + height, 0}), toWorld.MultiplyPoint3x4({x, y + height, 0})};
            Quad(c, g.drawnColor(), {image.texture, false}, camera);
        }
    }
}

void SceneRenderer::DrawCamera(Camera& camera) {
    Rect area = camera.pixelRect();
    // The camera's area counts from the bottom, SDL's from the top: in a 600 high output, an area
    // at y 0 and 300 high starts at 300.
    SDL_Rect clip{int(area.x), height_ - int(area.y + area.height), int(area.width), int(area.height)};
    SDL_RenderSetClipRect(renderer_, &clip);
    // With other clear flags the area keeps what cameras of lower depth have drawn there.
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        // Opaque, so it is copied in as it is: blending it would give the same pixels many times slower.
        SDL_Color c = ToSdl(camera.backgroundColor);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, drawBlend_);
    }
    seen_.clear();
    for (Renderer* r : renderers_)
        if (camera.cullingMask & (1 << r->gameObject()->layer)) seen_.push_back(r);
    SortForDrawing(seen_);
    CameraProjection projection = camera.projection();
    for (Renderer* r : seen_) DrawRenderer(*r, projection);
    // World-space canvases come after all renderers of their camera and so cover them, whatever
    // their distance.
    for (Canvas* canvas : canvases_)
        if (canvas->renderMode == RenderMode::WorldSpace && canvas->eventCamera() == &camera)
            for (Graphic* g : canvas->GraphicsInDrawOrder()) DrawGraphic(*g, &projection, 1.0f);
    // Has to come before the clip is lifted, or the last triangles could spill out of the camera's
    // area.
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::Draw() {
    int width = 0;
    // Project and DrawCamera use height_ to turn y around, so it is read before anything is drawn
    // and follows a resized window.
    SDL_GetRendererOutputSize(renderer_, &width, &height_);
    // Read once per frame so that code switching to an opaque fill can put the same mode back.
    SDL_GetRenderDrawBlendMode(renderer_, &drawBlend_);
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
    // Stable, so cameras of equal depth keep the order they were listed in; overlays of equal
    // sortingOrder likewise.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras) DrawCamera(*camera);

    overlays_.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) overlays_.push_back(canvas);
    std::stable_sort(overlays_.begin(), overlays_.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // Drawn last and without a clip, so overlays lie over every camera's picture and may use the
    // whole window.
    for (Canvas* canvas : overlays_)
        for (Graphic* g : canvas->GraphicsInDrawOrder()) DrawGraphic(*g, nullptr, canvas->scaleFactor());
    Flush();
}

}  // namespace engine::host
