/*
 * Small data files are written into a temporary folder, loaded through the engine's sprite, font,
 * material and mesh loaders, and the results compared with values worked out by hand. The fixture
 * puts one PNG header in the folder before a test runs, and the sprite cuts and the material name
 * that image by its path relative to the folder. A bad file has to end in a DataError, whose text
 * is searched for the file, the field and the reason. Paths such as sprites/bad.json are rewritten
 * between loads, so the loaders called here have to read the disk again on a repeated path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/render_files.hpp"
#include "engine/render/sprite_shape.hpp"
#include "tests/engine/core/temp_folder.hpp"

using namespace engine;

namespace {

// The first bytes of a PNG file: signature and the IHDR chunk that gives the size; decoding is not ours.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The length is given because the literal starts with zero bytes; built from a plain char
    // pointer the string would end up empty. The value 13 (0x0d) is the size of the chunk's data:
    // 4 bytes of width, 4 of height and the 5 bytes added last.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // PNG numbers are stored with the high byte first, so the shift runs down from 24 to 0: 256
    // becomes 00 00 01 00.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char((v >> shift) & 0xFF);
    // Eight bits per channel, colour type 6 (RGBA), then zeros for compression, filter and
    // interlace. No checksum or image data follows, so a loader that wanted more than the size
    // would fail on these 29 bytes.
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

// The PNG is written in SetUp, so every test here finds sprites/sheet.png at 256x128 in a folder
// of its own.
class RenderFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(data / "sprites");
        data.Write("sprites/sheet.png", PngHeader(256, 128));
    }
    // Gives the DataError's text, or an empty string if the load succeeds. An empty string
    // contains none of the expected messages, so a bad file that loads by mistake still fails its
    // case. Other exception types pass through and fail the test.
    std::string LoadError(const std::string& path) {
        try {
            LoadSprite(folder, path);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
    engine_test::TempFolder data;
    // Declared after data because members are built in that order and this one takes its path from
    // it.
    DataFolder folder{data.path()};
};

}  // namespace

TEST_F(RenderFilesTest, PngIsTheWholeImageAroundItsMiddle) {
    auto sprite = LoadSprite(folder, "sprites/sheet.png");
    EXPECT_EQ(sprite->texture->width, 256);
    EXPECT_EQ(sprite->texture->height, 128);
    EXPECT_EQ(sprite->texture->path, "sprites/sheet.png");
    EXPECT_EQ(sprite->bounds().center, Vector3(0, 0, 0));
    // No scale is given for a bare image, so 100 pixels make one unit: 256 / 100 = 2.56 and 128 /
    // 100 = 1.28.
    EXPECT_EQ(sprite->bounds().size(), Vector3(2.56f, 1.28f, 0));
}

TEST_F(RenderFilesTest, CutOfAnImageTakesItsRectPivotAndScale) {
    data.Write("sprites/hero.json",
               R"({"format": 1, "texture": "sprites/sheet.png", "rect": [64, 0, 64, 32], "pivot": [0, 0.5],
                   "pixelsPerUnit": 32})");
    auto sprite = LoadSprite(folder, "sprites/hero.json");
    EXPECT_EQ(sprite->rect, Rect(64, 0, 64, 32));
    // The file gives the pivot as a fraction of the rect, the sprite holds it in pixels: 0.5 * 32
    // = 16.
    EXPECT_EQ(sprite->pivot, Vector2(0, 16));
    // At 32 pixels per unit the 64x32 rect is 2 by 1 units. The pivot is the middle of its left
    // edge, so x runs from 0 to 2 and y from -0.5 to 0.5.
    EXPECT_EQ(sprite->bounds().min(), Vector3(0, -0.5f, 0));
    EXPECT_EQ(sprite->bounds().max(), Vector3(2, 0.5f, 0));
}

TEST_F(RenderFilesTest, ShapeIsDrawnWithSmoothEdgesAroundItsOrigin) {
    data.Write("sprites/dot.json", R"({"format": 1, "shape": "circle", "radius": 0.5, "color": [1, 0, 0], "pixelsPerUnit": 20})");
    auto sprite = LoadSprite(folder, "sprites/dot.json");
    const Texture& t = *sprite->texture;
    // The diameter of 1 unit times 20 pixels per unit gives a 20x20 texture, hence the 400 pixels
    // below. These sizes are asserted first because the pixel indices further down rely on them.
    ASSERT_EQ(t.width, 20);
    ASSERT_EQ(t.height, 20);
    ASSERT_EQ(t.pixels.size(), 400u);
    EXPECT_EQ(t.pixels[10 * 20 + 10], Color32(255, 0, 0, 255)) << "inside";
    EXPECT_EQ(t.pixels[0].a, 0) << "corner outside the circle";
    // Column 2, row 3 has its centre 7.5 and 6.5 pixels from the middle, a distance of about 9.92
    // against a radius of 10, so the pixel is partly inside. Only the open range is tested, which
    // leaves the way coverage is computed free.
    std::uint8_t edge = t.pixels[3 * 20 + 2].a;  // the rim crosses this pixel near 45 degrees
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255) << "edge pixel partly covered";
    EXPECT_EQ(sprite->bounds().center, Vector3(0, 0, 0));

    data.Write("sprites/wedge.json", R"({"format": 1, "shape": "polygon", "points": [[0, 0], [2, 0], [0, 1]], "pixelsPerUnit": 10})");
    auto wedge = LoadSprite(folder, "sprites/wedge.json");
    EXPECT_EQ(wedge->bounds().min(), Vector3(0, 0, 0)) << "pivot at the polygon's origin";
    // Row 0 is the top of the image. The 2x1 unit wedge fills 20x10 pixels, so row 9 lies along
    // its bottom edge, while row 0, column 19 is far beyond the slanted side.
    EXPECT_EQ(wedge->texture->pixels[9 * 20 + 1].a, 255) << "bottom left is inside";
    EXPECT_EQ(wedge->texture->pixels[0 * 20 + 19].a, 0) << "top right is outside";
}

TEST_F(RenderFilesTest, StarAlternatesItsRadii) {
    SpriteShape star = SpriteShape::Star(5, 1, 0.4f, Color::white);
    ASSERT_EQ(star.outline.size(), 10u);
    // The outline starts with an outer corner straight up, then inner and outer corners take turns
    // every 36 degrees. Half a turn is five steps, so straight down is an inner corner at 0.4, and
    // the point at 0.5 below lies outside.
    EXPECT_EQ(Vector3(star.outline[0]), Vector3(0, 1, 0));
    EXPECT_NEAR(star.outline[1].magnitude(), 0.4f, 1e-6f);
    EXPECT_TRUE(star.Contains(Vector2(0, 0.9f)));
    EXPECT_FALSE(star.Contains(Vector2(0, -0.5f))) << "between the two lower points";
}

TEST_F(RenderFilesTest, BadFilesNameTheFileAndTheField) {
    struct Case { const char* text; const char* message; };
    // The messages are beginnings or parts of the real text. Some numbers come from the input:
    // radius 500 at 100 pixels per unit is 2 * 500 * 100 = 100000 pixels, and a rect from 200 with
    // width 64 ends at 264, past the image's 256. When the image is missing, the error names the
    // image and not the JSON file that asked for it.
    const Case cases[] = {
        {R"({"format": 1, "shape": "blob"})", "sprites/bad.json: shape: unknown shape \"blob\""},
        {R"({"format": 1, "shape": "circle"})", "sprites/bad.json: radius: missing"},
        {R"({"format": 1, "shape": "star", "points": 2, "outerRadius": 1, "innerRadius": 0.5})", "sprites/bad.json: points: a star needs"},
        {R"({"format": 1, "shape": "circle", "radius": 0.5, "color": "red"})", "sprites/bad.json: color: expected a colour"},
        {R"({"format": 1, "shape": "circle", "radius": 500, "pixelsPerUnit": 100})", "sprites/bad.json: a shape of 100000x100000 pixels"},
        {R"({"format": 1, "texture": "sprites/sheet.png", "rect": [200, 0, 64, 64]})", "sprites/bad.json: rect: must lie inside the 256x128 image"},
        {R"({"format": 1, "texture": "sprites/missing.png"})", "sprites/missing.png: cannot be read"},
        {R"({"format": 2, "shape": "circle", "radius": 1})", "sprites/bad.json: format 2 is newer than this build reads"},
        {R"({"shape": "circle", "radius": 1})", "sprites/bad.json: format: missing"},
        {R"({"format": 1, "shape": )", "sprites/bad.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        data.Write("sprites/bad.json", c.text);
        EXPECT_NE(LoadError("sprites/bad.json").find(c.message), std::string::npos)
            << c.text << " gave: " << LoadError("sprites/bad.json");
    }
    // Longer than the header made above, so the refusal comes from the wrong signature and not
    // from a short file.
    data.Write("sprites/fake.png", "not an image at all, but long enough");
    EXPECT_EQ(LoadError("sprites/fake.png"), "sprites/fake.png: not a PNG image");
}

TEST_F(RenderFilesTest, FontIsATrueTypeFileWithItsOwnMaterial) {
    // The content is no real font, so loading must not depend on reading glyphs. The PNG further
    // down exists in the folder and is refused all the same.
    data.Write("Sans.ttf", "glyphs");
    auto font = LoadFont(folder, "Sans.ttf");
    EXPECT_EQ(font->name, "Sans");
    EXPECT_EQ(font->path, "Sans.ttf");
    ASSERT_TRUE(font->material);
    EXPECT_EQ(font->material->color, Color::white);
    EXPECT_THROW(LoadFont(folder, "sprites/sheet.png"), DataError);
    EXPECT_THROW(LoadFont(folder, "Missing.ttf"), DataError);
    EXPECT_THROW(LoadSprite(folder, "../sheet.png"), DataError) << "data paths stay inside the folder";
}

TEST_F(RenderFilesTest, MaterialFileSetsTextureTilingAndColour) {
    data.Write("line.json", R"({"format": 1, "texture": "sprites/sheet.png", "color": [0, 0, 1, 0.5], "textureScale": [20, 1]})");
    auto material = LoadMaterial(folder, "line.json");
    EXPECT_EQ(material->mainTexture->width, 256);
    EXPECT_EQ(material->color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(material->mainTextureScale, Vector2(20, 1));
    // The file leaves the offset out; a missing one means zero.
    EXPECT_EQ(material->mainTextureOffset, Vector2(0, 0));
}

TEST_F(RenderFilesTest, MeshFileGivesAFlatColouredMeshAndRefusesBadIndices) {
    data.Write("quad.json", R"({"format": 1, "vertices": [[-1, -0.5], [1, -0.5], [1, 0.5], [-1, 0.5]],
                                "triangles": [0, 2, 1, 0, 3, 2], "color": [0, 1, 0, 1]})");
    auto mesh = LoadMesh(folder, "quad.json");
    EXPECT_EQ(mesh->name, "quad");
    ASSERT_EQ(mesh->vertexCount(), 4);
    // Points in the file have two numbers; z is filled in as 0.
    EXPECT_EQ(mesh->vertices[2], Vector3(1, 0.5f, 0));
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 2, 1, 0, 3, 2}));
    // The file's single colour is repeated for all four vertices.
    EXPECT_EQ(mesh->colors, std::vector<Color>(4, Color(0, 1, 0, 1)));
    EXPECT_EQ(mesh->bounds.size(), Vector3(2, 1, 0));

    struct Case { const char* text; const char* message; };
    // With three vertices the valid indices are 0 to 2. The first message gives the position in
    // the triangles array, 2, and not the bad value 3 found there.
    const Case cases[] = {
        {R"({"format": 1, "vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 3]})", "triangles[2]: no such vertex"},
        {R"({"format": 1, "vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1]})", "triangles: three indices"},
        {R"({"format": 1, "vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2], "uv": [[0, 0]]})", "uv: one per vertex"},
    };
    for (const Case& c : cases) {
        data.Write("bad.json", c.text);
        // Made anew for each case, so a load that throws nothing leaves it empty and cannot pass
        // on the previous message.
        std::string error;
        try {
            LoadMesh(folder, "bad.json");
        } catch (const DataError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    }
}
