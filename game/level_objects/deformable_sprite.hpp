#pragma once
// A sprite texture drawn as a skinned grid mesh: moving, turning or animating the bone objects bends the
// picture. The grid has resolution x resolution equal cells, one unit high and as wide as the texture's aspect;
// each vertex follows up to four bones, weighted by its inverse distance to the bones' segments (SpriteBone).
// At run time the sprite is refreshed when it starts and re-tinted through RefreshColor; adding, removing and
// re-binding bones are authoring steps.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/vector3.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/texture.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class DeformableSprite : public engine::Script {
public:
    static constexpr std::string_view RootBoneName = "Root";
    static constexpr std::string_view DeformableMeshSuffix = " Deformable";
    static constexpr std::string_view DeformableNoRendererMessage = "Deformable sprite without a SkinnedMeshRenderer: ";
    static constexpr std::string_view MainTextureProperty = engine::Material::kMainTexture;
    static constexpr std::string_view NormalMapProperty = "_BumpMap";
    static constexpr std::string_view SpriteColorProperty = engine::Material::kColor;

    // One weighting candidate: a bone of the renderer's array and its weight before normalising.
    struct BoneDist {
        int boneIndex = 0;
        float weight = 0;
    };

    float weightPower = 4.0f;  // exponent of the inverse-distance weights, 1 to 10 (held to that range)
    int resolution = 10;       // grid cells along each side, 1 to 100 (held to that range)
    std::shared_ptr<engine::Texture> texture;    // its width and height set the grid's aspect
    std::shared_ptr<engine::Texture> normalMap;  // optional
    engine::Ref<engine::Transform> rootBone;     // every vertex falls back to it
    engine::Color color = engine::Color(1, 1, 1, 1);  // tint handed to the material
    engine::Ref<engine::SkinnedMeshRenderer> skinnedRenderer;
    int vertexCount = 0;       // of the last grid build
    int builtResolution = -1;  // of the last grid build; -1 before the first
    std::vector<engine::Ref<engine::Transform>> boneArray;  // the bones last handed to the renderer
    engine::Ref<engine::Transform> highlightBone;           // whose weights the weight preview shows
    // "zaznacz to, jeśli chcesz dodawać lub przesuwać kości\n Gdy ta opcja jest zaznaczona mesh resetuje się do
    // kwadratu, a obrót kości jest zerowany"; here it only switches on the weight preview.
    bool editBones = false;
    std::vector<engine::Ref<engine::Transform>> bones;

    void Start() override { Refresh(); }

    void Refresh();
    void Initialize();
    void RefreshColor();
    std::vector<engine::Ref<engine::Transform>> GetBones() const { return bones; }
    void AddBone(engine::Transform* bone);
    void RemoveBone(engine::Transform* bone);
    void RefreshBindPoses() { UpdateBindPoses(GetBones()); }
    void CreateRootBone();

    void SetupRenderer();
    void ApplyMaterialProperties();
    void BuildMesh(int res);
    void BuildGridMesh(engine::Mesh& mesh, int cols, int rows, bool resetWeights);
    void UpdateBindPoses(const std::vector<engine::Ref<engine::Transform>>& b);
    // False, with the error logged and nothing written, when the root bone is not among the renderer's bones.
    bool ComputeBoneWeights();
    void RemoveChildBones(engine::Transform* bone);

    static float DistanceToSegment(engine::Vector3 p, engine::Vector3 a, engine::Vector3 b);

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<DeformableSprite>& m);

private:
    engine::Transform* MakeRootBone();
    // The bone's local space in the sprite's local space.
    engine::Matrix4x4 SpriteFromBone(const engine::Transform& bone) const;
};

}  // namespace game
