/*
 * Runs TranslateObject components inside a small world with a hub and checks which element each
 * one localises and what it shows after a language change. The fixture sets up fonts, sprites and
 * the translation manager, and Make builds an object and steps the world once so that its start
 * has run. From there the tests mostly drive everything through SetLanguage on the manager and
 * read the result back from the element. Expected texts come from the translation table itself,
 * and error counts in the captured log show whether a case was meant to be silent.
 */
#include "game/front_end/translate_object.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/data_folder.hpp"
#include "engine/scene/scene_reader.hpp"
#include "game/front_end/translation_manager.hpp"
#include "tests/game/core/game_core_fixture.hpp"

namespace {

using engine::GameObject;
using engine::LogType;
using game::GameManager;
using game::Language;
using game::TranslateObject;
using game::TranslationManager;
using game::Google2u::Translations;
using RowId = Translations::rowIds;
using TextType = TranslateObject::TextType;

// A hub whose translation manager names fonts and sprites of a small data folder: one font file per font
// slot, and a localised sprite for Stars in English and Russian only.
class TranslateObjectTest : public game_test::GameCoreFixture {
protected:
    // The data folder is filled and made current before the hub exists, and the manager's slots
    // are filled before the step that starts it, so nothing is looked up against a half-built
    // set-up.
    void SetUp() override {
        GameCoreFixture::SetUp();
        // The font files are empty because the tests compare only a font's path and material;
        // loading one logs no error.
        for (const char* font : {"default.ttf", "russian.ttf", "korean.ttf"}) folder_.Write(font, "");
        // A loaded sprite is named after its file without the extension, so "en.json" is
        // recognised below as "en" and "ru.json" as "ru".
        folder_.Write("en.json", R"({"format": 1, "shape": "circle", "radius": 1})");
        folder_.Write("ru.json", R"({"format": 1, "shape": "circle", "radius": 2})");
        engine::DataFolder::SetCurrent(engine::DataFolder(folder_.path()));

        hub = game_test::MakeHub(world);
        manager = hub->GetComponent<TranslationManager>();
        manager->defaultFont = "default.ttf";
        manager->russianFont = "russian.ttf";
        manager->koreanFont = "korean.ttf";
        game::TranslationSprite stars;
        stars.id = RowId::Stars;
        stars.englishSprite = "en.json";
        stars.russianSprite = "ru.json";
        manager->sprites = {stars};
        world.Step(0.02f);
        // The step above lets the manager choose a language from stored text or the system locale.
        // Setting English afterwards overrides that choice, so the tests begin alike on every
        // machine.
        manager->SetLanguage(Language::English);
    }
    // The current language and the data folder are static state that outlives the fixture, so both
    // are put back for the next test.
    void TearDown() override {
        TranslationManager::currentLanguage = Language::English;
        engine::DataFolder::SetCurrent({});
        GameCoreFixture::TearDown();
    }

    // Elements are added in the order of the template arguments, and the id is set before the
    // step, because detection and the first localisation happen at start. An empty list, as in
    // Make<>, gives an object with nothing to localise.
    template <class... Elements>
    TranslateObject* Make(RowId id) {
        GameObject* go = GameObject::Create("Localised");
        (go->AddComponent<Elements>(), ...);
        auto* localised = go->AddComponent<TranslateObject>();
        localised->id = id;
        world.Step(0.02f);
        return localised;
    }

    // Takes the expected text from the table by column name, so a reworded translation does not
    // break a test. The row is dereferenced unchecked, so the id must have one.
    static std::string Cell(RowId id, const char* column) {
        return std::string(Translations::Instance().GetRow(id)->GetStringData(column));
    }

    // Two tests destroy the hub; after that neither this pointer nor the manager may be used.
    GameObject* hub = nullptr;
    TranslationManager* manager = nullptr;
};

// Pins the precedence between kinds: Text wins over Image, SpriteRenderer over Image, and TextMesh
// over SpriteRenderer.
TEST_F(TranslateObjectTest, ChoosesTheFirstElementByKindAndLeavesTheOthersAlone) {
    auto* both = Make<engine::Text, engine::Image>(RowId::Stars);
    EXPECT_EQ(both->type, TextType::UIText);
    EXPECT_EQ(both->uiText->text, Cell(RowId::Stars, "english"));
    ASSERT_TRUE(both->uiImage);
    EXPECT_EQ(both->uiImage->sprite, nullptr) << "the image is found but not touched";

    auto* pictures = Make<engine::SpriteRenderer, engine::Image>(RowId::Stars);
    EXPECT_EQ(pictures->type, TextType::WorldSprite);
    ASSERT_NE(pictures->spriteRenderer->sprite, nullptr);
    EXPECT_EQ(pictures->spriteRenderer->sprite->name, "en");
    EXPECT_EQ(pictures->uiImage->sprite, nullptr);

    // The SpriteRenderer is added first and still loses, so the kind decides and not the order of
    // components.
    auto* mesh = Make<engine::SpriteRenderer, engine::TextMesh>(RowId::Play);
    EXPECT_EQ(mesh->type, TextType::MeshText);
    EXPECT_EQ(mesh->spriteRenderer->sprite, nullptr);
    // References are filled for every kind present, including those not chosen; only absent kinds
    // stay null.
    EXPECT_TRUE(mesh->spriteRenderer && mesh->textMesh && !mesh->uiText && !mesh->uiImage);

    auto* image = Make<engine::Image>(RowId::Stars);
    EXPECT_EQ(image->type, TextType::UIImage);
    ASSERT_NE(image->uiImage->sprite, nullptr);
    EXPECT_EQ(image->uiImage->sprite->name, "en");
    // Play has no sprite entry, so a sprite lookup for the passed-over SpriteRenderer above would
    // have logged an error and failed this count.
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

// A type value set beforehand is only overwritten: the object has a TextMesh and no Image, so
// UIImage must give way to MeshText.
TEST_F(TranslateObjectTest, TypeSetInTheSceneIsDetectedAgainAtStart) {
    GameObject* go = GameObject::Create("Localised");
    go->AddComponent<engine::TextMesh>();
    auto* localised = go->AddComponent<TranslateObject>();
    localised->type = TextType::UIImage;
    world.Step(0.02f);
    EXPECT_EQ(localised->type, TextType::MeshText);
}

TEST_F(TranslateObjectTest, ALabelReadFromASceneFileFollowsTheLanguage) {
    // The raw string is split in two so that the numeric value of Play can be joined in as the
    // component's id.
    const auto document = nlohmann::json::parse(R"({"format": 1, "objects": [{"id": 1, "name": "Label",
        "components": [{"type": "Text"}, {"type": "TranslateObject", "id": )" +
                                                std::to_string(int(RowId::Play)) + "}]}]}");
    // The document is passed in already parsed; "label.json" is only a name here, and no such file
    // is written.
    auto roots = engine::SceneReader(engine::DataFolder::Current(), "label.json").Build(document);
    ASSERT_EQ(roots.size(), 1u);
    world.Step(0.02f);
    auto* label = roots[0]->GetComponent<TranslateObject>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->type, TextType::UIText);
    manager->SetLanguage(Language::Russian);
    EXPECT_EQ(label->uiText->text, Cell(RowId::Play, "russian"));
    EXPECT_EQ(log_.Count(LogType::Error) + log_.Count(LogType::Warning), 0);
}

TEST_F(TranslateObjectTest, TextsFollowEachLanguageChangeWithTheLanguagesFont) {
    struct Case {
        Language language;
        const char* column;
        const char* font;
    };
    // Text column and font vary independently: Korean has its own font but shows the English text,
    // while French has its own text in the default font. English comes last to show that the way
    // back works too.
    const Case cases[] = {
        {Language::Russian, "russian", "russian.ttf"},
        {Language::Korean, "english", "korean.ttf"},
        {Language::French, "french", "default.ttf"},
        {Language::English, "english", "default.ttf"},
    };
    auto* ui = Make<engine::Text>(RowId::Play);
    auto* mesh = Make<engine::TextMesh>(RowId::Deaths);
    // The test adds only a TextMesh, yet a MeshRenderer must be on the same object.
    auto* meshRenderer = mesh->GetComponent<engine::MeshRenderer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(game::LanguageName(c.language));
        manager->SetLanguage(c.language);
        EXPECT_EQ(ui->uiText->text, Cell(RowId::Play, c.column));
        ASSERT_NE(ui->uiText->font, nullptr);
        EXPECT_EQ(ui->uiText->font->path, c.font);
        EXPECT_EQ(mesh->textMesh->text, Cell(RowId::Deaths, c.column));
        ASSERT_NE(mesh->textMesh->font, nullptr);
        EXPECT_EQ(mesh->textMesh->font->path, c.font);
        // Mesh text is drawn with the renderer's material, so changing the font without the
        // material would draw glyphs from the wrong font texture.
        EXPECT_EQ(meshRenderer->material, mesh->textMesh->font->material);
    }
    // Guards the loop above: if both texts were equal, a label that never changed could pass the
    // Russian case.
    EXPECT_NE(Cell(RowId::Play, "russian"), Cell(RowId::Play, "english"));
    EXPECT_EQ(log_.Count(LogType::Error), 0);
}

TEST_F(TranslateObjectTest, PicturesShowTheLanguagesSpriteAndNoneWhereItHasNone) {
    auto* world_sprite = Make<engine::SpriteRenderer>(RowId::Stars);
    auto* ui_image = Make<engine::Image>(RowId::Stars);
    manager->SetLanguage(Language::Russian);
    ASSERT_NE(world_sprite->spriteRenderer->sprite, nullptr);
    EXPECT_EQ(world_sprite->spriteRenderer->sprite->name, "ru");
    ASSERT_NE(ui_image->uiImage->sprite, nullptr);
    EXPECT_EQ(ui_image->uiImage->sprite, world_sprite->spriteRenderer->sprite) << "one shared asset";

    // The Stars entry has no Korean sprite, so the lookup logs an error and both elements must be
    // cleared.
    manager->SetLanguage(Language::Korean);
    EXPECT_EQ(world_sprite->spriteRenderer->sprite, nullptr) << "not the previous language's sprite";
    EXPECT_EQ(ui_image->uiImage->sprite, nullptr);
    EXPECT_TRUE(log_.Contains(LogType::Error, std::string(TranslationManager::MissingSpriteText) + "Korean"));
}

TEST_F(TranslateObjectTest, AnAssetThatCannotBeLoadedIsLoggedAndLeavesTheElementWithout) {
    auto* text = Make<engine::Text>(RowId::Play);
    auto* picture = Make<engine::SpriteRenderer>(RowId::Stars);
    // The paths are broken only after both elements have started in English, so the null checks
    // below prove that the old font and sprite were removed. The text has no asset to load and
    // still changes.
    manager->russianFont = "missing.ttf";
    manager->sprites[0].russianSprite = "missing.sprite.json";
    manager->SetLanguage(Language::Russian);
    EXPECT_EQ(text->uiText->text, Cell(RowId::Play, "russian"));
    EXPECT_EQ(text->uiText->font, nullptr);
    EXPECT_EQ(picture->spriteRenderer->sprite, nullptr);
    EXPECT_TRUE(log_.Contains(LogType::Error, "missing.ttf"));
    EXPECT_TRUE(log_.Contains(LogType::Error, "missing.sprite.json"));
}

TEST_F(TranslateObjectTest, TextMeshWithoutAFontKeepsItsMaterial) {
    auto* mesh = Make<engine::TextMesh>(RowId::Play);
    auto* meshRenderer = mesh->GetComponent<engine::MeshRenderer>();
    // Kept from before the change, to compare with what the renderer holds once the font is gone.
    auto englishMaterial = meshRenderer->material;
    ASSERT_NE(englishMaterial, nullptr);
    // An empty slot yields no font and no material to copy, so the renderer keeps its last one and
    // a single error is logged.
    manager->russianFont.clear();
    manager->SetLanguage(Language::Russian);
    EXPECT_EQ(mesh->textMesh->text, Cell(RowId::Play, "russian"));
    EXPECT_EQ(mesh->textMesh->font, nullptr);
    EXPECT_EQ(meshRenderer->material, englishMaterial);
    EXPECT_EQ(log_.Count(LogType::Error), 1);
}

TEST_F(TranslateObjectTest, NoElementIsLoggedOnceAtStartAndAgainOnlyOnRefresh) {
    auto* bare = Make<>(RowId::Play);
    EXPECT_EQ(bare->type, TextType::NoTarget);
    EXPECT_TRUE(log_.Contains(LogType::Error,
                              std::string(TranslateObject::MissingTargetText) + bare->gameObject()->ToString()));
    manager->SetLanguage(Language::Russian);
    EXPECT_EQ(log_.Count(LogType::Error), 1) << "language changes do nothing";

    bare->gameObject()->AddComponent<engine::Text>();
    // Refresh detects again and localises at once, in Russian, since that is the current language
    // by now.
    bare->Refresh();
    EXPECT_EQ(bare->type, TextType::UIText);
    EXPECT_EQ(bare->uiText->text, Cell(RowId::Play, "russian"));
    EXPECT_EQ(log_.Count(LogType::Error), 1);
}

TEST_F(TranslateObjectTest, ElementDestroyedAfterDetectionIsLoggedNotTouched) {
    auto* text = Make<engine::Text>(RowId::Play);
    // The component keeps its reference to the destroyed Text, so the language change has to
    // notice that it is gone before writing to it.
    engine::Object::DestroyImmediate(text->uiText.Get());
    manager->SetLanguage(Language::Russian);
    EXPECT_EQ(log_.Count(LogType::Error), 1);
}

TEST_F(TranslateObjectTest, StartedBeforeTheStoredLanguageIsChosenItIsCorrectedThen) {
    engine::Object::DestroyImmediate(hub);
    TranslationManager::currentLanguage = Language::English;
    engine::PlayerPrefs::SetString(std::string(TranslationManager::LanguageKey), "Russian");

    // The batch holds both objects back until they are complete, so they start in the same step
    // with the label created ahead of the hub. The Text is added after the TranslateObject and
    // must still be found. A label that started in English is put right by the hub's broadcast of
    // Russian.
    world.BeginBatch();
    GameObject* go = GameObject::Create("Localised");
    auto* localised = go->AddComponent<TranslateObject>();
    go->AddComponent<engine::Text>();
    localised->id = RowId::Play;
    game_test::MakeHub(world, "Hub2");
    world.EndBatch();
    world.Step(0.02f);
    EXPECT_EQ(localised->uiText->text, Cell(RowId::Play, "russian"));
}

TEST_F(TranslateObjectTest, WithoutAHubItLogsAndStaysInert) {
    engine::Object::DestroyImmediate(hub);
    // Confirms the precondition: with the hub gone, the lookup used by TranslateObject gives null.
    ASSERT_EQ(GameManager::GetTranslationManager(), nullptr);
    auto* text = Make<engine::Text>(RowId::Play);
    EXPECT_EQ(text->uiText->text, "");
    EXPECT_EQ(log_.Count(LogType::Error), 2) << "no manager to localise with, no hub to listen to";
}

}  // namespace
