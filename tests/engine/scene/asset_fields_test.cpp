/*
 * Scenes and prefabs whose component fields name asset files are loaded from a fixture folder, and
 * the tests follow those assets through reading, sharing, saving and copying. Identity is the main
 * subject: pointers are compared, because fields that name one file must hold the same object,
 * whether the request came from a scene, another asset, a prefab copy or code. Loading goes from
 * JSON through SceneReader to the component fields, and SaveObjects turns the held assets back
 * into paths. Failures are read from the captured log, since a bad field is reported there and
 * left null while the rest of the scene loads.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/asset_registry.hpp"
#include "engine/scene/instantiate.hpp"
#include "engine/scene/prefab.hpp"
#include "engine/scene/scene_reader.hpp"
#include "engine/scene/scene_writer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/core/temp_folder.hpp"
#include "tests/engine/scene/scene_test_types.hpp"

using namespace engine;

// An asset type that no data file can name.
class AssetWithoutLoader : public Object {};

// Asset fields the engine's components lack: a texture, an array of sprites, and a type without a loader.
class AssetTestHolder : public Component {
public:
    std::shared_ptr<Texture> texture;
    std::vector<std::shared_ptr<Sprite>> frames;
    std::shared_ptr<AssetWithoutLoader> mesh;
    int count = 0;

    // The names given here are the keys in scene and saved files, and they reappear in error texts
    // such as "AssetTestHolder.frames[1]". Renaming one means changing the fixture files and the
    // expected messages too.
    void Fields(FieldVisitor& f) {
        f("texture", texture);
        f("frames", frames);
        f("mesh", mesh);
        f("count", count);
    }
};
// Scene files refer to the component by its type name, which this line makes known to the engine.
AMBRIX_COMPONENT(AssetTestHolder);

namespace {

// Works on the read-only fixture folder; tests that need other files make a temporary folder of
// their own.
class AssetFields : public scene_test::SceneTest {
protected:
    // The file name is used twice: ReadJson opens it, and the reader puts it in front of its error
    // messages. The result is the list of root objects, which the saving test hands on to
    // SaveObjects.
    std::vector<GameObject*> Load(const std::string& file) {
        return SceneReader(fixtures, file).Build(fixtures.ReadJson(file, kSceneFormat));
    }
    // Null stands for a missing object as well as a missing component. Objects are looked up by
    // name, so a test that builds a scene a second time has to rename its objects before it can
    // tell the two sets apart.
    template <class T>
    static T* Get(const char* object) {
        GameObject* go = GameObject::Find(object);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Gives the text of the earliest error, so that a failed count of zero also shows what went
    // wrong.
    std::string FirstError() const {
        for (const auto& e : log.entries())
            if (e.type == LogType::Error) return e.message;
        return "";
    }

    // The macro is a string literal set by the build, and the compiler joins it with the
    // subfolder's name.
    const DataFolder fixtures{AMBRIX_TEST_FIXTURES "/asset_data"};
};

}  // namespace

TEST_F(AssetFields, SceneFieldsHoldTheAssetsTheirFilesName) {
    Load("scenes/assets.json");
    ASSERT_EQ(log.Count(LogType::Error), 0) << FirstError();

    auto* renderer = Get<SpriteRenderer>("Hero");
    // Asserted together because the lines below read through both pointers.
    ASSERT_TRUE(renderer->sprite && renderer->material);
    EXPECT_EQ(renderer->sprite->name, "hero.sprite");
    EXPECT_EQ(renderer->sprite->rect, Rect(0, 0, 4, 4));
    EXPECT_FLOAT_EQ(renderer->sprite->pixelsPerUnit, 4);
    // The sprite is a 4x4 cut, while its texture keeps the full width of the image, 8.
    EXPECT_EQ(renderer->sprite->texture->width, 8);
    EXPECT_EQ(renderer->material->color, Color(1, 0.5f, 0.5f, 1));
    EXPECT_EQ(renderer->material->mainTextureScale, Vector2(2, 1));
    EXPECT_EQ(renderer->sortingOrder, 3);

    auto* animator = Get<Animator>("Hero");
    ASSERT_TRUE(animator->runtimeAnimatorController());
    EXPECT_EQ(animator->runtimeAnimatorController()->name, "hero.controller");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Walk")) << "the controller was set, not only held";
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
    EXPECT_FLOAT_EQ(animator->speed, 2);

    auto* source = Get<AudioSource>("Hero");
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->samples(), 4);
    EXPECT_EQ(source->clip()->frequency(), 22050);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);

    auto* sign = Get<TextMesh>("Sign");
    ASSERT_TRUE(sign->font);
    EXPECT_EQ(sign->font->name, "DejaVuSans");

    auto* board = Get<AssetTestHolder>("Board");
    ASSERT_TRUE(Get<Image>("Icon")->sprite);
    // Different component types that name the same file also end up with one object.
    EXPECT_EQ(Get<Image>("Icon")->sprite, board->frames[1]);
    EXPECT_EQ(Get<Text>("Label")->font, sign->font);
    ASSERT_TRUE(board->texture);
    EXPECT_EQ(board->texture->height, 4);
    ASSERT_EQ(board->frames.size(), 4u);
    // Entries are checked before they are read through. A null in the file keeps its place in the
    // array, so the entry after it is still number 3.
    ASSERT_TRUE(board->frames[0] && board->frames[1]);
    EXPECT_EQ(board->frames[0]->rect, Rect(0, 0, 8, 4)) << "a .png is a sprite of the whole image";
    EXPECT_EQ(board->frames[1]->name, "coin.sprite");
    EXPECT_EQ(board->frames[2], nullptr);
    EXPECT_EQ(board->frames[3], board->frames[1]) << "two spellings of one path are one file";
}

TEST_F(AssetFields, FieldsNamingOneFileShareOneAssetPerDataFolder) {
    Load("scenes/assets.json");
    auto* hero = Get<SpriteRenderer>("Hero");
    auto* buddy = Get<SpriteRenderer>("Buddy");
    // Compares pointers, not contents: two equal sprites loaded separately would fail here.
    EXPECT_EQ(hero->sprite, buddy->sprite);
    EXPECT_EQ(hero->material, buddy->material);
    EXPECT_EQ(Get<Animator>("Hero")->runtimeAnimatorController(), Get<Animator>("Buddy")->runtimeAnimatorController());
    EXPECT_EQ(Get<AudioSource>("Hero")->clip(), Get<AudioSource>("Buddy")->clip());
    AssetRegistry& assets = AssetRegistry::Instance();
    EXPECT_EQ(assets.Load<Sprite>(fixtures, "sprites/hero.sprite.json"), hero->sprite) << "code gets the scene's asset";

    engine_test::TempFolder other;
    std::filesystem::create_directories(other / "sprites");
    // The same image under the same relative path, in another folder. If the registry told assets
    // apart by relative path alone, the two loads below would give one texture.
    std::filesystem::copy_file(fixtures.Resolve("sprites/sheet.png"), other / "sprites/sheet.png");
    auto mine = assets.Load<Texture>(fixtures, "sprites/sheet.png");
    EXPECT_EQ(mine, Get<AssetTestHolder>("Board")->texture);
    EXPECT_NE(assets.Load<Texture>(DataFolder(other.path()), "sprites/sheet.png"), mine) << "another data folder";
    // Sharing reaches assets named inside other assets: the sprite file, the material file and the
    // bare image in the frames array all lead to the one texture loaded here by code.
    EXPECT_EQ(hero->sprite->texture, mine) << "a sprite file's image is the shared texture";
    EXPECT_EQ(hero->material->mainTexture, mine);
    EXPECT_EQ(Get<AssetTestHolder>("Board")->frames[0]->texture, mine);
    const AnimatorState& walk = Get<Animator>("Hero")->runtimeAnimatorController()->states[1];
    // Guards the indexing below: without a clip or a curve there would be no first key to read.
    ASSERT_TRUE(walk.clip && !walk.clip->spriteCurves.empty());
    EXPECT_EQ(walk.clip->spriteCurves[0].keys[0].sprite, hero->sprite) << "a clip's sprite keys hold the shared sprites";
    // Pointers to a sprite and to a texture have no common type to be compared in, so both are
    // turned into pointers to their base class first. The type is thus part of what identifies an
    // asset, next to the folder and the path.
    EXPECT_NE(std::static_pointer_cast<Object>(assets.Load<Sprite>(fixtures, "sprites/sheet.png")),
              std::static_pointer_cast<Object>(mine))
        << "one file read as a sprite and as a texture gives one asset of each type";
}

TEST_F(AssetFields, AnAssetThatCannotBeLoadedIsAnErrorNamingFileObjectAndFieldWhileTheRestLoads) {
    Load("scenes/broken.json");
    const std::string hero = R"(scenes/broken.json: object "Hero" (id 1): )";
    const std::string board = R"(scenes/broken.json: object "Board" (id 2): AssetTestHolder.)";
    // A message runs from the scene file through the object, its id, the component and the field
    // to the reason. For an asset that itself failed to parse, the reason starts with that asset's
    // file. The controller case names a file that exists but holds a sprite, and the texture case
    // has an object where a path string belongs.
    const std::string errors[] = {
        hero + "SpriteRenderer.sprite: Sprite not loaded: sprites/missing.png: cannot be read",
        hero + "SpriteRenderer.material: Material not loaded: materials/broken.material.json: color: expected a colour",
        hero + "Animator.controller: AnimatorController not loaded: sprites/hero.sprite.json: ",
        hero + "AudioSource.clip: AudioClip not loaded: sounds/broken.wav: ",
        board + R"(texture: expected the data path of a Texture file, or null, found {"texture":"sprites/sheet.png"})",
        board + "frames[1]: Sprite not loaded: sprites/broken.sprite.json: not valid JSON",
        board + "frames[2]: Sprite not loaded: ../outside.png: data paths may not leave the data folder",
        board + "mesh: assets of this field's type cannot be named in files",
    };
    for (const std::string& error : errors) EXPECT_TRUE(log.Contains(LogType::Error, error)) << error;
    // Compared with the length of the list above, so an extra or repeated error fails the test as
    // well. A new bad field in the fixture needs a new line in the list.
    EXPECT_EQ(log.Count(LogType::Error), int(std::size(errors))) << "one error for each bad field";

    auto* renderer = Get<SpriteRenderer>("Hero");
    EXPECT_EQ(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->material, nullptr);
    // This field sits in the same component as two failed ones and still has its value from the
    // file.
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(renderer->color, Color(0, 1, 0, 1));
    EXPECT_EQ(Get<Animator>("Hero")->runtimeAnimatorController(), nullptr);
    EXPECT_FLOAT_EQ(Get<Animator>("Hero")->speed, 2);
    EXPECT_FLOAT_EQ(Get<AudioSource>("Hero")->volume(), 0.5f);
    auto* holder = Get<AssetTestHolder>("Board");
    EXPECT_EQ(holder->count, 4);
    // Failed entries stay in the array as null; dropping them would move the later frames to other
    // indices.
    ASSERT_EQ(holder->frames.size(), 3u);
    EXPECT_TRUE(holder->frames[0]);
    EXPECT_EQ(holder->frames[1], nullptr);
    EXPECT_TRUE(Get<SpriteRenderer>("Fine")->sprite);

    // Without this the errors of the first load would satisfy the check below.
    log.Clear();
    Load("scenes/broken.json");
    EXPECT_TRUE(log.Contains(LogType::Error, errors[0])) << "a file that failed is tried again, not remembered as none";
}

TEST_F(AssetFields, SavedObjectsNameTheirAssetsByPathAndLoadBackToTheSameAssets) {
    std::vector<GameObject*> roots = Load("scenes/assets.json");
    nlohmann::json saved = SaveObjects(roots);
    // Finds the saved JSON of one component by object name and type. If there is none it gives a
    // JSON null, whose fields read as null as well, so a comparison with a path fails without a
    // crash.
    auto fields = [&](const std::string& object, const std::string& type) {
        for (const auto& o : saved["objects"])
            if (o["name"] == object)
                for (const auto& c : o["components"])
                    if (c["type"] == type) return c;
        return nlohmann::json();
    };
    EXPECT_EQ(fields("Hero", "SpriteRenderer")["sprite"], "sprites/hero.sprite.json");
    EXPECT_EQ(fields("Hero", "SpriteRenderer")["material"], "materials/glow.material.json");
    EXPECT_EQ(fields("Hero", "Animator")["controller"], "anim/hero.controller.json");
    EXPECT_EQ(fields("Hero", "AudioSource")["clip"], "sounds/beep.wav");
    EXPECT_EQ(fields("Sign", "TextMesh")["font"], "fonts/DejaVuSans.ttf");
    EXPECT_EQ(fields("Sign", "MeshRenderer")["material"], nullptr);
    EXPECT_EQ(fields("Icon", "Image")["sprite"], "sprites/coin.sprite.json");
    EXPECT_EQ(fields("Label", "Text")["font"], "fonts/DejaVuSans.ttf");
    // The scene spells the second and fourth path differently, but both come out the same: the
    // path is taken from the shared asset, not from the text first read. The null entry is written
    // too, to keep the positions.
    EXPECT_EQ(fields("Board", "AssetTestHolder")["frames"],
              nlohmann::json({"sprites/sheet.png", "sprites/coin.sprite.json", nullptr, "sprites/coin.sprite.json"}));

    // The first set of objects is still in the world, and a lookup by name could not tell it from
    // the second.
    for (auto& o : saved["objects"]) o["name"] = o["name"].get<std::string>() + " again";
    // No file of this name is read; "saved" just labels the messages. The fixture folder is needed
    // to resolve the asset paths in the JSON.
    SceneReader(fixtures, "saved").Build(saved);
    ASSERT_EQ(log.Count(LogType::Error), 0) << FirstError();
    EXPECT_EQ(Get<SpriteRenderer>("Hero again")->sprite, Get<SpriteRenderer>("Hero")->sprite);
    EXPECT_EQ(Get<SpriteRenderer>("Hero again")->material, Get<SpriteRenderer>("Hero")->material);
    EXPECT_EQ(Get<Animator>("Hero again")->runtimeAnimatorController(), Get<Animator>("Hero")->runtimeAnimatorController());
    EXPECT_EQ(Get<AudioSource>("Hero again")->clip(), Get<AudioSource>("Hero")->clip());
    EXPECT_EQ(Get<TextMesh>("Sign again")->font, Get<TextMesh>("Sign")->font);
    EXPECT_EQ(Get<Image>("Icon again")->sprite, Get<Image>("Icon")->sprite);
    // Compares the arrays entry by entry, so the null has to come back in its place too.
    EXPECT_EQ(Get<AssetTestHolder>("Board again")->frames, Get<AssetTestHolder>("Board")->frames);
}

TEST_F(AssetFields, AnAssetMadeInCodeIsSavedAsNullWithAWarning) {
    auto* renderer = GameObject::Create("Made")->AddComponent<SpriteRenderer>();
    auto texture = std::make_shared<Texture>();
    texture->width = texture->height = 2;
    // Built from a texture in memory, so there is no path that could be written. Saving goes on
    // with null, and the warning names object, component, field and asset, so the loss can be
    // traced.
    renderer->sprite = Sprite::Create(texture, Rect(0, 0, 2, 2), Vector2(0.5f, 0.5f));
    renderer->sprite->name = "dot";
    nlohmann::json saved = SaveObjects({renderer->gameObject()});
    EXPECT_EQ(saved["objects"][0]["components"][0]["sprite"], nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Made (SpriteRenderer).sprite holds dot (Sprite), which was not loaded from a data file"));
}

TEST_F(AssetFields, CopiesOfAPrefabShareItsAssets) {
    Prefab* prefab = Prefab::Load(fixtures, "prefabs/coin.json");
    // Load gives null when it fails, and the root is read below.
    ASSERT_TRUE(prefab);
    ASSERT_EQ(log.Count(LogType::Error), 0) << FirstError();
    GameObject* original = prefab->root();
    // Both copies are compared with the prefab's own root, which also proves that they share with
    // each other.
    for (GameObject* copy : {Instantiate(*prefab), Instantiate(*prefab)}) {
        auto* renderer = copy->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(renderer->sprite);
        EXPECT_EQ(renderer->sprite, original->GetComponent<SpriteRenderer>()->sprite);
        EXPECT_EQ(renderer->material, original->GetComponent<SpriteRenderer>()->material);
        EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), original->GetComponent<AudioSource>()->clip());
        EXPECT_EQ(copy->GetComponent<AssetTestHolder>()->frames, original->GetComponent<AssetTestHolder>()->frames);
        auto* animator = copy->GetComponent<Animator>();
        // The pointer alone is not enough: the copy's animator must also have entered the
        // controller's state, which the last check of the loop looks at.
        ASSERT_TRUE(animator->runtimeAnimatorController());
        EXPECT_EQ(animator->runtimeAnimatorController(), original->GetComponent<Animator>()->runtimeAnimatorController());
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Walk")) << "the copy's animator plays the controller";
    }
}
