/*
 * Turns paths in the data folder into textures, sprites, materials, meshes and fonts. Each loader
 * checks its input as it reads, throws on the first fault and returns a new object named after the
 * file. Sprites and materials do not call LoadTexture themselves: they ask the asset registry for
 * their image, which ties them to the registration at the end of the file. JSON goes through
 * JsonField, so a failure can be reported at the field that caused it.
 */
#include "engine/render/render_files.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>

#include "engine/render/json_field.hpp"
#include "engine/render/sprite_shape.hpp"
#include "engine/scene/asset_registry.hpp"

namespace engine {
namespace {

// The signature, then the first chunk, which the format requires to be IHDR: length, type, width, height.
constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// 8 bytes of signature, then 4 each for chunk length, type, width and height: 8 + 4 * 4 = 24.
constexpr size_t kPngHeaderBytes = 24;
// 16384 pixels; sizes up to this fit an int and are exact as floats, which the sprite rects rely
// on.
constexpr std::uint32_t kLargestImageSide = 1u << 14;

// Each byte is widened to unsigned before its shift, since a byte of 128 or more shifted by 24
// would not fit a signed int. The bytes 0, 0, 1, 0 give 256.
std::uint32_t BigEndian(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// The images sprites and materials are drawn from are shared assets, so the backend holds each file once.
std::shared_ptr<Texture> SharedTexture(const DataFolder& data, const std::string& relative) {
    return AssetRegistry::Instance().Load<Texture>(data, relative);
}

// Drops the folder and the last extension: "sprites/hero.png" becomes "hero".
std::string Stem(const std::string& relative) { return std::filesystem::path(relative).stem().string(); }

// The negated test also turns away NaN, which value <= 0 would let through.
float Positive(const JsonField& field) {
    float value = field.Float();
    if (!(value > 0)) field.Fail("must be above 0");
    return value;
}

using ShapeReader = std::function<SpriteShape(const JsonField& file, Color color)>;

// Maps a shape's name to the function that builds it. A reader is given the whole file's object,
// not the "shape" field, because the sizes are members beside it. The map is built on the first
// call and kept.
const std::map<std::string, ShapeReader, std::less<>>& ShapeReaders() {
    static const std::map<std::string, ShapeReader, std::less<>> readers = {
        {"circle", [](const JsonField& f, Color c) { return SpriteShape::Circle(Positive(f["radius"]), c); }},
        {"box",
         [](const JsonField& f, Color c) {
             Vector2 size = f["size"].Vec2();
             if (!(size.x > 0 && size.y > 0)) f["size"].Fail("both sides must be above 0");
             return SpriteShape::Box(size, c);
         }},
        {"polygon",
         [](const JsonField& f, Color c) {
             std::vector<Vector2> points;
             for (const JsonField& p : f.Items("points")) points.push_back(p.Vec2());
             if (points.size() < 3) f["points"].Fail("a polygon needs 3 or more points");
             return SpriteShape::Polygon(std::move(points), c);
         }},
        {"star",
         [](const JsonField& f, Color c) {
             // "points" is a count here, while a polygon's "points" is a list of positions.
             int points = f["points"].Int();
             if (points < 3) f["points"].Fail("a star needs 3 or more points");
             return SpriteShape::Star(points, Positive(f["outerRadius"]), Positive(f["innerRadius"]), c);
         }},
    };
    return readers;
}

// Reads a cut in pixels and holds it to the image, so the texture's size must be known first.
Rect ReadRect(const JsonField& field, const Texture& texture) {
    const auto& v = field.json();
    // The size is tested before the elements are, and all four must be numbers before get<float>
    // converts them below.
    bool shaped = v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const auto& n) { return n.is_number(); });
    if (!shaped) field.Fail("expected [x, y, width, height]");
    Rect rect(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
    // Touching the far edge is allowed: in an image 128 wide, x 96 with width 32 ends at 128 and
    // passes, while x 97 fails.
    if (!(rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 && rect.xMax() <= texture.width &&
          rect.yMax() <= texture.height))
        field.Fail("must lie inside the " + std::to_string(texture.width) + "x" + std::to_string(texture.height) +
                   " image " + texture.path);
    return rect;
}

// A file with "shape" is drawn as a shape even if it names a texture too; "rect" and "pivot" are
// then not read.
std::shared_ptr<Sprite> ReadSprite(const DataFolder& data, const std::string& relative, const JsonField& root) {
    float ppu = root.Has("pixelsPerUnit") ? Positive(root["pixelsPerUnit"]) : 100.0f;
    if (root.Has("shape")) {
        JsonField kind = root["shape"];
        auto reader = ShapeReaders().find(kind.String());
        if (reader == ShapeReaders().end()) kind.Fail("unknown shape \"" + kind.String() + "\"");
        Color color = root.Has("color") ? root["color"].Colour() : Color::white;
        return MakeShapeSprite(reader->second(root, color), ppu, relative);
    }
    std::shared_ptr<Texture> texture = SharedTexture(data, root["texture"].String());
    Rect rect = root.Has("rect") ? ReadRect(root["rect"], *texture)
                                 : Rect(0, 0, float(texture->width), float(texture->height));
    // The pivot is a fraction of the cut, so the default is its middle.
    Vector2 pivot = root.Has("pivot") ? root["pivot"].Vec2() : Vector2(0.5f, 0.5f);
    return Sprite::Create(std::move(texture), rect, pivot, ppu);
}

}  // namespace

// Reads only the first 24 bytes; the pixels are never decoded here, so a file damaged further on
// still loads.
std::shared_ptr<Texture> LoadTexture(const DataFolder& data, const std::string& relative) {
    std::ifstream in(data.Resolve(relative), std::ios::binary);
    if (!in) throw DataError(relative + ": cannot be read");
    std::array<unsigned char, kPngHeaderBytes> header{};
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    // A file shorter than the header fails on the byte count before its contents are compared.
    // Bytes 8 to 11, the chunk's length, are not checked.
    bool png = in.gcount() == std::streamsize(header.size()) &&
               std::equal(kPngSignature.begin(), kPngSignature.end(), header.begin()) &&
               std::string(header.begin() + 12, header.begin() + 16) == "IHDR";
    if (!png) throw DataError(relative + ": not a PNG image");
    // The width fills bytes 16 to 19 and the height 20 to 23, right after the chunk type.
    std::uint32_t width = BigEndian(&header[16]), height = BigEndian(&header[20]);
    // Checked while still unsigned, so a huge value cannot turn negative in the int casts below.
    if (width == 0 || height == 0 || width > kLargestImageSide || height > kLargestImageSide)
        throw DataError(relative + ": image size " + std::to_string(width) + "x" + std::to_string(height) +
                        " is outside 1.." + std::to_string(kLargestImageSide));
    auto texture = std::make_shared<Texture>();
    texture->name = Stem(relative);
    texture->width = int(width);
    texture->height = int(height);
    texture->path = relative;
    return texture;
}

std::shared_ptr<Sprite> LoadSprite(const DataFolder& data, const std::string& relative) {
    std::shared_ptr<Sprite> sprite;
    if (std::filesystem::path(relative).extension() == ".png") {
        auto texture = SharedTexture(data, relative);
        // Taken before the texture pointer is moved away in the next call.
        Rect whole(0, 0, float(texture->width), float(texture->height));
        sprite = Sprite::Create(std::move(texture), whole, Vector2(0.5f, 0.5f));
    } else {
        nlohmann::json document = data.ReadJson(relative, kSpriteFileFormat);
        sprite = ReadSprite(data, relative, JsonField(relative, document));
    }
    // Set here for both branches, so images and sprite files are named alike.
    sprite->name = Stem(relative);
    return sprite;
}

// A member the file leaves out keeps the default that Material gives it, and without "texture" the
// main texture stays null.
std::shared_ptr<Material> LoadMaterial(const DataFolder& data, const std::string& relative) {
    nlohmann::json document = data.ReadJson(relative, kMaterialFileFormat);
    JsonField root(relative, document);
    auto material = std::make_shared<Material>();
    material->name = Stem(relative);
    if (root.Has("texture")) material->mainTexture = SharedTexture(data, root["texture"].String());
    if (root.Has("color")) material->color = root["color"].Colour();
    if (root.Has("textureScale")) material->mainTextureScale = root["textureScale"].Vec2();
    if (root.Has("textureOffset")) material->mainTextureOffset = root["textureOffset"].Vec2();
    return material;
}

std::shared_ptr<Mesh> LoadMesh(const DataFolder& data, const std::string& relative) {
    nlohmann::json document = data.ReadJson(relative, kMeshFileFormat);
    JsonField root(relative, document);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = Stem(relative);
    // Vertices are read before triangles, whose indices are checked against their count. The mesh
    // is flat, so z is 0.
    for (const JsonField& v : root.Items("vertices")) mesh->vertices.emplace_back(v.Vec2().x, v.Vec2().y, 0.0f);
    for (const JsonField& i : root.Items("triangles")) {
        int index = i.Int();
        // Failing on the element itself lets the error point to the offending index.
        if (index < 0 || index >= mesh->vertexCount()) i.Fail("no such vertex");
        mesh->triangles.push_back(index);
    }
    if (mesh->triangles.size() % 3 != 0) root["triangles"].Fail("three indices make a triangle");
    for (const JsonField& uv : root.Items("uv", false)) mesh->uv.push_back(uv.Vec2());
    if (!mesh->uv.empty() && mesh->uv.size() != mesh->vertices.size()) root["uv"].Fail("one per vertex");
    // The file holds one colour for the whole mesh; it is repeated so that the array matches the
    // vertices.
    mesh->colors.assign(mesh->vertices.size(), root.Has("color") ? root["color"].Colour() : Color::white);
    // Both work from the finished arrays, so they come last.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Checks the extension and that the file exists, but does not open it.
std::shared_ptr<Font> LoadFont(const DataFolder& data, const std::string& relative) {
    if (std::filesystem::path(relative).extension() != ".ttf") throw DataError(relative + ": fonts are TrueType files (.ttf)");
    if (!data.Exists(relative)) throw DataError(relative + ": cannot be read");
    auto font = std::make_shared<Font>();
    font->name = Stem(relative);
    font->path = relative;
    // Made anew for each font loaded, so tinting one font's material leaves the others alone.
    font->material = std::make_shared<Material>();
    font->material->name = font->name;
    return font;
}

// The asset types data files can name.
[[maybe_unused]] const bool registered = [] {
    // Runs during static initialisation; the constant exists only to trigger it. SharedTexture
    // depends on the Texture entry made here.
    AssetRegistry& assets = AssetRegistry::Instance();
    assets.Register<Texture>("Texture", LoadTexture);
    assets.Register<Sprite>("Sprite", LoadSprite);
    assets.Register<Material>("Material", LoadMaterial);
    assets.Register<Mesh>("Mesh", LoadMesh);
    assets.Register<Font>("Font", LoadFont);
    return true;
}();

}  // namespace engine
