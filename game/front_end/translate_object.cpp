/*
 * Puts the localised text or sprite on one element and keeps it current. Start first finds the
 * element, which settles `type`, then shows the content, then listens for language changes; each
 * change runs Apply again on the element already chosen. Apply branches on `type`, takes the
 * content from the translation manager and loads fonts and sprites by the paths it returns.
 */
#include "game/front_end/translate_object.hpp"

#include <memory>
#include <string>

#include "engine/core/debug.hpp"
#include "engine/core/field_visitor.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/renderer.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/localised_asset.hpp"
#include "game/front_end/translation_manager.hpp"

namespace game {

AMBRIX_COMPONENT(TranslateObject);

void TranslateObject::Start() {
    // DetectTarget must come before Apply, which does nothing while `type` is NoTarget. Showing
    // the content before listening gives the element the language of the moment; if the manager
    // chooses its language later, the broadcast brings the element up to date.
    DetectTarget();
    Apply();
    NotificationManager* hub = GameManager::GetNotificationManager();
    if (!hub) {
        engine::Debug::LogError("No hub object: the element will not follow language changes, " + ToString());
        return;
    }
    hub->AddListener(NotificationsKeyProvider::LanguageChanged,
                     NotificationManager::NotificationAction::Of(this, &TranslateObject::OnLanguageChanged));
}

void TranslateObject::DetectTarget() {
    uiText = GetComponent<engine::Text>();
    textMesh = GetComponent<engine::TextMesh>();
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    uiImage = GetComponent<engine::Image>();
    // The order decides when several are present: an object with a text mesh and a sprite renderer
    // becomes MeshText, and its sprite is left alone.
    if (uiText) type = TextType::UIText;
    else if (textMesh) type = TextType::MeshText;
    else if (spriteRenderer) type = TextType::WorldSprite;
    else if (uiImage) type = TextType::UIImage;
    else {
        type = TextType::NoTarget;
        engine::Debug::LogError(std::string(MissingTargetText) + gameObject()->ToString());
    }
}

void TranslateObject::Apply() {
    TranslationManager* manager = GameManager::GetTranslationManager();
    // Tests the element before the manager and logs the first that is missing. The cases with a
    // target call it before they touch either pointer.
    auto ready = [&](bool elementAlive) {
        if (!elementAlive) engine::Debug::LogError("The localised element is gone: " + ToString());
        else if (!manager) engine::Debug::LogError("No translation manager to localise " + ToString());
        return elementAlive && manager;
    };
    switch (type) {
        case TextType::NoTarget:
            return;
        case TextType::UIText:
            if (!ready(bool(uiText))) return;
            uiText->text = TranslationManager::GetText(id);
            uiText->font = LoadLocalisedAsset<engine::Font>(manager->GetFont());
            return;
        case TextType::MeshText: {
            if (!ready(bool(textMesh))) return;
            textMesh->text = TranslationManager::GetText(id);
            textMesh->font = LoadLocalisedAsset<engine::Font>(manager->GetFont());
            // The glyphs are drawn with the font's own material, so a new font has to bring its
            // material to the renderer. Without a font or a renderer the new text is still in
            // place.
            auto* renderer = textMesh->GetComponent<engine::Renderer>();
            if (!textMesh->font || !renderer) {
                engine::Debug::LogError("The text mesh keeps its material, having no font or no renderer: " +
                                        ToString());
                return;
            }
            renderer->material = textMesh->font->material;
            return;
        }
        case TextType::WorldSprite:
            if (!ready(bool(spriteRenderer))) return;
            spriteRenderer->sprite = LoadLocalisedAsset<engine::Sprite>(manager->GetSprite(id));
            return;
        case TextType::UIImage:
            if (!ready(bool(uiImage))) return;
            uiImage->sprite = LoadLocalisedAsset<engine::Sprite>(manager->GetSprite(id));
            return;
    }
}

void TranslateObject::OnLanguageChanged(engine::Component*) { Apply(); }

// Unlike a language change, this looks the elements up again, so it notices one added or removed
// since the start.
void TranslateObject::Refresh() {
    DetectTarget();
    Apply();
}

void TranslateObject::Fields(engine::FieldVisitor& f) {
    // Stored as the row number, as the localised sprites store theirs.
    int row = static_cast<int>(id);
    f("id", row);
    // Copied back for a visitor that loads and so changes `row`; one that only reads leaves the id
    // as it was.
    id = static_cast<Google2u::Translations::rowIds>(row);
    f("uiText", uiText);
    f("textMesh", textMesh);
    f("spriteRenderer", spriteRenderer);
    f("uiImage", uiImage);
    // A scene file's "type" key names the component itself.
    f("textType", type);
}

void TranslateObject::Methods(engine::MethodTable<TranslateObject>& m) {
    m("DetectTarget", &TranslateObject::DetectTarget);
    m("Apply", &TranslateObject::Apply);
    m("OnLanguageChanged", &TranslateObject::OnLanguageChanged);
    m("Refresh", &TranslateObject::Refresh);
}

}  // namespace game
