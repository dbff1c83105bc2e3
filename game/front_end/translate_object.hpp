#pragma once
// Makes one visible element of its object follow the interface language: a UI text, a text mesh, a sprite
// renderer or a UI image, found when it starts. Texts show their row of the translation table in the
// language's font; pictures show the localised sprite of the id. Refreshed on every LanguageChanged.
#include <span>
#include <string_view>

#include "engine/core/ref.hpp"
#include "engine/core/script.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/front_end/translations.hpp"

namespace engine {
class FieldVisitor;
}

namespace game {

class TranslateObject : public engine::Script {
public:
    enum class TextType { NoTarget = 0, UIText = 1, MeshText = 2, WorldSprite = 3, UIImage = 4 };

    static constexpr std::string_view MissingTargetText = "Nothing to localise on ";

    // The row shown by a text, or the id of the localised sprite shown by a picture.
    Google2u::Translations::rowIds id = Google2u::Translations::rowIds::GameTitle;
    // The elements of the four kinds on this object, looked up by DetectTarget; only the one of `type` is used.
    engine::Ref<engine::Text> uiText;
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Image> uiImage;
    // Chosen by DetectTarget; a value set in the scene is replaced at start.
    TextType type = TextType::NoTarget;

    void Start() override;
    // Looks the elements up and chooses the first present: UI text, text mesh, sprite renderer, UI image.
    void DetectTarget();
    // Shows the current language's text or sprite on the chosen element.
    void Apply();
    void OnLanguageChanged(engine::Component* sender);
    void Refresh();

    void Fields(engine::FieldVisitor& f);
    static void Methods(engine::MethodTable<TranslateObject>& m);
};

inline constexpr engine::EnumName kTextTypeNames[] = {
    {"NoTarget", 0}, {"UIText", 1}, {"MeshText", 2}, {"WorldSprite", 3}, {"UIImage", 4}};
inline std::span<const engine::EnumName> EnumNames(TranslateObject::TextType) { return kTextTypeNames; }

}  // namespace game
