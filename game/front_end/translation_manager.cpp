/*
 * Turns the current language into content through tables indexed by the language value: one gives
 * the text column, the other the font field. Start picks a language and passes it to SetLanguage,
 * which changes the static currentLanguage, tells the listeners and stores the choice. The getters
 * read currentLanguage at each call, so listeners asking during the broadcast already get the new
 * language.
 */
#include "game/front_end/translation_manager.hpp"

#include <array>
#include <utility>

#include "engine/core/debug.hpp"
#include "engine/core/registry.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notification_manager.hpp"
#include "game/core/notifications_key_provider.hpp"

namespace game {

AMBRIX_COMPONENT(TranslationManager);

namespace {

using engine::SystemLanguage;
using Google2u::Translations;

// Indexed by language value: the text column and the font field of each language. The languages
// without a column of their own show the English texts.
constexpr std::array<int, LanguageCount> kTextColumn = {0, 1, 2, 3, 4, 5, 6, 7, 0, 0, 0};
// Pointers to members, so the path is read from the manager at the call, with the value the scene
// gave it. Index 7 gives text column 7 with russianFont; index 8 gives column 0, the English
// texts, with chineseFont.
constexpr std::array<std::string TranslationManager::*, LanguageCount> kFontOf = {
    &TranslationManager::defaultFont, &TranslationManager::defaultFont,  &TranslationManager::defaultFont,
    &TranslationManager::defaultFont, &TranslationManager::defaultFont,  &TranslationManager::defaultFont,
    &TranslationManager::defaultFont, &TranslationManager::russianFont,  &TranslationManager::chineseFont,
    &TranslationManager::japaneseFont, &TranslationManager::koreanFont,
};

// Every other system language, the Chinese variants included, gives English.
constexpr std::pair<SystemLanguage, Language> kBySystemLanguage[] = {
    {SystemLanguage::Chinese, Language::Chinese},       {SystemLanguage::Dutch, Language::Dutch},
    {SystemLanguage::French, Language::French},         {SystemLanguage::Italian, Language::Italian},
    {SystemLanguage::Japanese, Language::Japanese},     {SystemLanguage::Korean, Language::Korean},
    {SystemLanguage::Polish, Language::Polish},         {SystemLanguage::Portuguese, Language::Portuguese},
    {SystemLanguage::Russian, Language::Russian},       {SystemLanguage::Spanish, Language::Spanish},
};

// Names a row for the log. The sign is tested before the cast, which would turn -1 into a huge
// index; a row without a name is given as its number.
std::string RowIdName(Translations::rowIds id) {
    int row = static_cast<int>(id);
    const auto& names = Translations::Instance().rowNames;
    return row >= 0 && static_cast<std::size_t>(row) < names.size() ? std::string(names[row]) : std::to_string(row);
}

}  // namespace

// currentLanguage is left out: it comes from the preferences store, not from the scene.
void TranslationManager::Fields(engine::FieldVisitor& f) {
    f("sprites", sprites);
    f("defaultFont", defaultFont);
    f("russianFont", russianFont);
    f("chineseFont", chineseFont);
    f("japaneseFont", japaneseFont);
    f("koreanFont", koreanFont);
}

TranslationManager::Language TranslationManager::LanguageFor(SystemLanguage systemLanguage) {
    for (auto [system, language] : kBySystemLanguage)
        if (system == systemLanguage) return language;
    return Language::English;
}

void TranslationManager::Start() {
    const std::string key(LanguageKey);
    if (engine::PlayerPrefs::HasKey(key)) {
        std::string stored = engine::PlayerPrefs::GetString(key);
        if (auto language = ParseLanguage(stored)) {
            SetLanguage(*language);
            return;
        }
        // The store is also written from outside (the cloud mirror); a damaged entry counts as none.
        engine::Debug::LogWarning("Stored language \"" + stored + "\" names no language; using the system language");
    }
    // SetLanguage stores this choice too, so later starts find it and no longer follow the system
    // language.
    SetLanguage(LanguageFor(engine::Application::systemLanguage()));
}

void TranslationManager::SetLanguage(Language language) {
    currentLanguage = language;
    // Reads currentLanguage when called, not when made: if a listener sets another language during
    // the broadcast, that later choice is the one stored here as well.
    auto store = [] {
        engine::PlayerPrefs::SetString(std::string(LanguageKey), LanguageName(currentLanguage));
        engine::PlayerPrefs::Save();
    };
    // A failing listener must not lose the player's choice: it is stored before the failure passes on.
    try {
        if (NotificationManager* hub = GameManager::GetNotificationManager())
            hub->Broadcast(NotificationsKeyProvider::LanguageChanged, this);
    } catch (...) {
        store();
        throw;
    }
    store();
}

std::string TranslationManager::GetText(Translations::rowIds id) {
    const Google2u::TranslationsRow* row = Translations::Instance().GetRow(id);
    if (!row) return {};
    return std::string(row->GetStringData(kTextColumn[LanguageIndex(currentLanguage)]));
}

// The reference points into this manager and follows later changes of the field.
const std::string& TranslationManager::GetFont() const { return this->*kFontOf[LanguageIndex(currentLanguage)]; }

// The first entry with the id decides: if its sprite for the language is empty, a second entry
// with the same id is not tried.
std::string TranslationManager::GetSprite(Translations::rowIds id) const {
    for (const TranslationSprite& entry : sprites) {
        if (entry.id != id) continue;
        const std::string& sprite = entry.GetSprite(currentLanguage);
        if (!sprite.empty()) return sprite;
        engine::Debug::LogError(std::string(MissingSpriteText) + LanguageName(currentLanguage));
        return {};
    }
    engine::Debug::LogError(std::string(SpriteIdNotFoundText) + RowIdName(id));
    return {};
}

}  // namespace game
