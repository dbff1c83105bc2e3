/*
 * Draws a quad three times through SceneRenderer, changing only its property block between draws,
 * and reads the centre pixel. Each expected colour is texture times tint, so it shows which of the
 * two came from the block and which from the material.
 */
#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/host/scene_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "tests/engine/host/offscreen.hpp"

using namespace engine;

namespace {

// With a single texel the quad has one colour throughout, whatever its texture coordinates.
std::shared_ptr<Texture> Plain(Color32 c) {
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 1;
    texture->pixels = {c};
    return texture;
}

}  // namespace

TEST(PropertyBlockDrawing, ABlockOverridesTheMaterialsTintAndMainTexture) {
    World world;
    engine_test::MakeViewCamera(Color::black);
    auto* r = GameObject::Create("quad")->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = std::make_shared<Mesh>();
    r->sharedMesh->vertices = {{-4, -4, 0}, {-4, 4, 0}, {4, 4, 0}, {4, -4, 0}};
    r->sharedMesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    r->sharedMesh->triangles = {0, 1, 2, 0, 2, 3};
    r->material = std::make_shared<Material>();
    // White leaves the tint unchanged, so the first two draws show the tint alone.
    r->material->mainTexture = Plain({255, 255, 255, 255});
    r->material->color = Color(0, 0, 1, 1);
    world.Step(0.02f);

    engine_test::Offscreen target(200, 100);
    auto drawn = [&] {
        host::SceneRenderer(target.renderer()).Draw();
        return target.Rgb(100, 50);
    };
    EXPECT_EQ(drawn(), std::make_tuple(0, 0, 255)) << "the material's own tint";

    MaterialPropertyBlock block;
    block.SetColor(Material::kColor, Color(1, 1, 0, 1));
    r->SetPropertyBlock(block);
    EXPECT_EQ(drawn(), std::make_tuple(255, 255, 0));

    block.SetTexture(Material::kMainTexture, Plain({0, 255, 0, 255}));
    r->SetPropertyBlock(block);
    // Green times the block's yellow stays green; under the material's blue tint it would come out
    // black.
    EXPECT_EQ(drawn(), std::make_tuple(0, 255, 0)) << "the block's texture under the block's tint";
}
