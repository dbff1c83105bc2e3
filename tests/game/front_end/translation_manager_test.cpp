/*
 * Checks which text, font and sprite each language selects, and how the language is chosen at
 * start, announced to listeners and stored. Lookup tests set the static current language by hand
 * on a manager that never starts. Start-up tests go through StartWith, which prepares the stored
 * text and the locale, builds a hub with a listening LanguageEar and steps the world so that the
 * manager makes its choice. What the ear heard is then compared with what reached the preferences
 * file, which shows the order of broadcast and save.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/debug.hpp"
#include "engine/core/world.hpp"
#include "engine/prefs/player_prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/scene_reader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/notification_manager.hpp"
#include "game/core/notifications_key_provider.hpp"
#include "game/front_end/translation_manager.hpp"
#include "tests/engine/core/temp_folder.hpp"
#include "tests/game/core/game_core_fixture.hpp"

using namespace engine;
using game::Language;
using game::TranslationManager;
using game::TranslationSprite;
using game::Google2u::Translations;
using RowId = Translations::rowIds;

namespace {

// What each language selects; any value outside the eleven selects what English does.
struct LanguageCase {
    // Kept as an int so that values outside the enumeration can be listed; the test casts it.
    int value;
    const char* column;
    // The name of the expected font slot; the test stores that same name in the slot.
    const char* font;
    const char* sprite;
};
// Russian (7) has its own text, font and sprite. Chinese (8), Japanese (9) and Korean (10) have
// their own font and sprite but show English text. The last rows probe just past the end, below
// zero and the lowest int.
const LanguageCase kLanguageCases[] = {
    {0, "english", "default", "englishSprite"},      {1, "french", "default", "frenchSprite"},
    {2, "italian", "default", "italianSprite"},      {3, "dutch", "default", "dutchSprite"},
    {4, "spanish", "default", "spanishSprite"},      {5, "polish", "default", "polishSprite"},
    {6, "portuguese", "default", "portugueseSprite"}, {7, "russian", "russian", "russianSprite"},
    {8, "english", "chinese", "chineseSprite"},      {9, "english", "japanese", "japaneseSprite"},
    {10, "english", "korean", "koreanSprite"},       {11, "english", "default", "englishSprite"},
    {12, "english", "default", "englishSprite"},     {-1, "english", "default", "englishSprite"},
    {INT_MIN, "english", "default", "englishSprite"},
};

// Each sprite field holds its own name, so a wrong field shows in the result.
TranslationSprite NamedSprites(RowId id) {
    TranslationSprite entry;
    entry.id = id;
    entry.englishSprite = "englishSprite";
    entry.italianSprite = "italianSprite";
    entry.dutchSprite = "dutchSprite";
    entry.spanishSprite = "spanishSprite";
    entry.polishSprite = "polishSprite";
    entry.frenchSprite = "frenchSprite";
    entry.portugueseSprite = "portugueseSprite";
    entry.russianSprite = "russianSprite";
    entry.chineseSprite = "chineseSprite";
    entry.japaneseSprite = "japaneseSprite";
    entry.koreanSprite = "koreanSprite";
    return entry;
}

// Hears LanguageChanged and notes the language and the stored text at that moment.
class LanguageEar : public Script {
public:
    struct Heard {
        Language language;
        std::string stored;
    };
    // In the order of the broadcasts; a test clears it to leave out what was heard at start.
    std::vector<Heard> heard;
    // When set, the listener throws, but only after it has noted the call.
    bool fail = false;

    void OnLanguageChanged(Component*) {
        // "(none)" stands for a missing key, so a test can tell that nothing had been stored when
        // the broadcast arrived.
        heard.push_back({TranslationManager::currentLanguage,
                         PlayerPrefs::GetString(std::string(TranslationManager::LanguageKey), "(none)")});
        if (fail) throw std::runtime_error("listener failed");
    }
};

class TranslationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrEnabled(false);
        TranslationManager::currentLanguage = Language::English;
        // Preferences are global; pointing them at a file in the temporary folder keeps the tests
        // away from real settings and from each other.
        PlayerPrefs::UseFile(prefsFile);
        // Copied into a string because the pointer from getenv may become invalid once setenv is
        // called.
        if (const char* locale = std::getenv("LC_ALL")) savedLocale = locale;
    }
    // Undoes the process-wide changes while the temporary folder still exists, since members are
    // destroyed only after TearDown. LC_ALL is removed again if it was not set before, which
    // differs from setting it to an empty text.
    void TearDown() override {
        PlayerPrefs::UseFile({});
        if (savedLocale) setenv("LC_ALL", savedLocale->c_str(), 1);
        else unsetenv("LC_ALL");
        TranslationManager::currentLanguage = Language::English;
        Debug::SetStderrEnabled(true);
    }

    // The hub object with its managers; the translation manager has not started yet.
    TranslationManager* MakeHub() {
        // Uses the current world and not the fixture's member, because several tests create a
        // fresh world for each case.
        GameObject* hub = game_test::MakeHub(World::Current());
        // The ear subscribes before any step has run, so it also hears the broadcast made at
        // start. The hub must exist first, since the notification manager is reached through it.
        ear = GameObject::Create("Ear")->AddComponent<LanguageEar>();
        game::GameManager::GetNotificationManager()->AddListener(
            game::NotificationsKeyProvider::LanguageChanged,
            game::NotificationManager::NotificationAction::Of(ear, &LanguageEar::OnLanguageChanged));
        return hub->GetComponent<TranslationManager>();
    }

    // Runs the hub's start-up choice with the given stored text (none: no key) and system locale.
    Language StartWith(std::optional<std::string> stored, const char* locale) {
        // Without stored text the key is left exactly as it is, not deleted; a test below relies
        // on this to start with an int under the key.
        if (stored) {
            PlayerPrefs::SetString(std::string(TranslationManager::LanguageKey), *stored);
            PlayerPrefs::Save();
        }
        // LC_ALL takes precedence over LANG and the other locale variables, so the result does not
        // depend on the machine's own settings. It must be set before the step that reads it.
        setenv("LC_ALL", locale, 1);
        MakeHub();
        World::Current().Step(0.02f);
        return TranslationManager::currentLanguage;
    }

    // Opens the file with a separate store, so the answer is what was really written and not what
    // PlayerPrefs holds in memory. A missing key gives nullopt, and a value that is not a string
    // makes std::get throw, which fails the test.
    std::optional<std::string> SavedLanguage() const {
        auto entries = PrefsStore(prefsFile).Entries();
        auto found = entries.find(std::string(TranslationManager::LanguageKey));
        if (found == entries.end()) return std::nullopt;
        return std::get<std::string>(found->second);
    }

    engine_test::TempFolder folder;
    // Built from the folder, so it must stay declared after it: members are initialised in order
    // of declaration.
    const std::filesystem::path prefsFile = folder / "prefs.json";
    std::optional<std::string> savedLocale;
    World world;
    // Belongs to the hub built last; it is replaced on each MakeHub call and must not be used once
    // that world is gone.
    LanguageEar* ear = nullptr;
    LogCapture log;
};

}  // namespace

TEST_F(TranslationManagerTest, EachLanguageSelectsItsTextColumnFontAndSprite) {
    // There is no hub and no step here, so the start-up choice never runs and cannot overwrite the
    // language set in the loop.
    auto* manager = GameObject::Create("m")->AddComponent<TranslationManager>();
    manager->defaultFont = "default";
    manager->russianFont = "russian";
    manager->chineseFont = "chinese";
    manager->japaneseFont = "japanese";
    manager->koreanFont = "korean";
    TranslationSprite entry = NamedSprites(RowId::Play);
    manager->sprites = {entry};
    const auto& table = Translations::Instance();

    for (const LanguageCase& c : kLanguageCases) {
        SCOPED_TRACE(c.value);
        TranslationManager::currentLanguage = static_cast<Language>(c.value);
        // Every row is checked and not just one, so a row with a shifted column would show up.
        for (std::size_t row = 0; row < table.Rows.size(); ++row)
            EXPECT_EQ(TranslationManager::GetText(static_cast<RowId>(row)), table.Rows[row].GetStringData(c.column));
        EXPECT_EQ(manager->GetFont(), c.font);
        EXPECT_EQ(manager->GetSprite(RowId::Play), c.sprite);
        // The entry asked directly must agree with the lookup through the manager, also for values
        // outside the enumeration.
        EXPECT_EQ(entry.GetSprite(TranslationManager::currentLanguage), c.sprite);
    }
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(TranslationManagerTest, PlayRowHasItsOwnTextInEveryColumn) {
    // The column test above only tells columns apart where their texts differ.
    const auto& row = *Translations::Instance().GetRow(RowId::Play);
    // Starting the inner loop at a + 1 compares each pair once: three columns would give 0-1, 0-2
    // and 1-2.
    for (int a = 0; a < row.Length(); ++a)
        for (int b = a + 1; b < row.Length(); ++b) EXPECT_NE(row[a], row[b]) << a << " " << b;
}

TEST_F(TranslationManagerTest, TextOfAnIdWithoutARowIsEmpty) {
    TranslationManager::currentLanguage = Language::French;
    EXPECT_EQ(TranslationManager::GetText(static_cast<RowId>(36)), "");
    EXPECT_EQ(TranslationManager::GetText(static_cast<RowId>(-1)), "");
    EXPECT_EQ(log.Count(LogType::Error), 2) << "the table logs each failed lookup";
}

TEST_F(TranslationManagerTest, DefaultFontsAreTheBundledDejaVuAndEmptySlotsComeBackAsSet) {
    auto* manager = GameObject::Create("m")->AddComponent<TranslationManager>();
    // Every font slot has the same default, so the path must not vary with the language.
    for (int value = 0; value < game::LanguageCount; ++value) {
        TranslationManager::currentLanguage = static_cast<Language>(value);
        EXPECT_EQ(manager->GetFont(), "fonts/DejaVuSans.ttf");
    }
    // The font path is relative to the assets folder, so it is joined to that folder to check that
    // the font is really there.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(AMBRIX_SOURCE_DIR) / "assets" /
                                                 std::string(TranslationManager::DejaVuSans)));
    // An empty slot is returned as it is; the lookup does not fall back to the default font.
    manager->japaneseFont.clear();
    TranslationManager::currentLanguage = Language::Japanese;
    EXPECT_EQ(manager->GetFont(), "");
}

TEST_F(TranslationManagerTest, SpritesAndFontsAreReadFromTheScene) {
    // A braced list of name and value pairs becomes a JSON object, and the extra braces around it
    // make an array holding that one object. The number 11 is the value of Stars, as the lookup
    // below shows.
    nlohmann::json manager = {{"type", "TranslationManager"},
                              {"sprites", {{{"id", 11}, {"frenchSprite", "sprites/stars_fr.png"}}}},
                              {"koreanFont", ""}};
    nlohmann::json scene = {{"format", kSceneFormat},
                            {"objects", {{{"id", 1}, {"name", "Hub"}, {"components", {manager}}}}}};
    // The sprite file need not exist: the manager keeps only its path, and nothing is loaded here.
    SceneReader(DataFolder(), "scenes/menu.json").Build(scene);
    auto* loaded = GameObject::Find("Hub")->GetComponent<TranslationManager>();
    // The message is evaluated only when the assertion fails, so front() is not called on an empty
    // log.
    ASSERT_EQ(log.Count(LogType::Error), 0) << log.entries().front().message;
    TranslationManager::currentLanguage = Language::French;
    EXPECT_EQ(loaded->GetSprite(RowId::Stars), "sprites/stars_fr.png");
    // French uses the default font slot, which the scene does not mention and which therefore
    // keeps its initial value. The Korean slot is given as empty, and that replaces its initial
    // value.
    EXPECT_EQ(loaded->GetFont(), TranslationManager::DejaVuSans);
    TranslationManager::currentLanguage = Language::Korean;
    EXPECT_EQ(loaded->GetFont(), "");
}

TEST_F(TranslationManagerTest, SpriteLookupTakesTheFirstEntryAndLogsWhatIsMissing) {
    auto* manager = GameObject::Create("m")->AddComponent<TranslationManager>();
    TranslationSprite first = NamedSprites(RowId::Stars);
    first.frenchSprite = "first";
    TranslationSprite second = NamedSprites(RowId::Stars);
    second.frenchSprite = "second";
    TranslationSprite noKorean = NamedSprites(RowId::Locked);
    noKorean.koreanSprite.clear();
    // Stars appears twice, differing in the French sprite, to show which entry wins. Locked has an
    // entry but no Korean sprite, which is a different failure from having no entry at all.
    manager->sprites = {first, second, noKorean};

    TranslationManager::currentLanguage = Language::French;
    EXPECT_EQ(manager->GetSprite(RowId::Stars), "first");
    EXPECT_EQ(log.Count(LogType::Error), 0);

    EXPECT_EQ(manager->GetSprite(RowId::Deaths), "");
    EXPECT_TRUE(log.Contains(LogType::Error, std::string(TranslationManager::SpriteIdNotFoundText) + "Deaths"));
    // An id without a name is reported by its number, so the message still says what was asked
    // for.
    EXPECT_EQ(manager->GetSprite(static_cast<RowId>(77)), "");
    EXPECT_TRUE(log.Contains(LogType::Error, std::string(TranslationManager::SpriteIdNotFoundText) + "77"));

    TranslationManager::currentLanguage = Language::Korean;
    // Drops the two errors logged above, so the count of one below covers just the Korean lookup.
    log.Clear();
    EXPECT_EQ(manager->GetSprite(RowId::Locked), "") << "no fall back to the English sprite";
    EXPECT_TRUE(log.Contains(LogType::Error, std::string(TranslationManager::MissingSpriteText) + "Korean"));
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(TranslationManagerTest, SystemLanguageTable) {
    const std::pair<SystemLanguage, Language> own[] = {
        {SystemLanguage::Chinese, Language::Chinese},   {SystemLanguage::Dutch, Language::Dutch},
        {SystemLanguage::French, Language::French},     {SystemLanguage::Italian, Language::Italian},
        {SystemLanguage::Japanese, Language::Japanese}, {SystemLanguage::Korean, Language::Korean},
        {SystemLanguage::Polish, Language::Polish},     {SystemLanguage::Portuguese, Language::Portuguese},
        {SystemLanguage::Russian, Language::Russian},   {SystemLanguage::Spanish, Language::Spanish},
    };
    // Walks the system languages from 0 up to Unknown, so those not listed above are shown to give
    // English instead of being skipped.
    for (int value = 0; value <= static_cast<int>(SystemLanguage::Unknown); ++value) {
        auto system = static_cast<SystemLanguage>(value);
        Language expected = Language::English;
        for (auto [s, l] : own)
            if (s == system) expected = l;
        EXPECT_EQ(TranslationManager::LanguageFor(system), expected) << value;
    }
    // Only the plain Chinese value maps to Chinese. The two variants are spelled out here because
    // one would easily expect them to do the same.
    EXPECT_EQ(TranslationManager::LanguageFor(SystemLanguage::ChineseSimplified), Language::English);
    EXPECT_EQ(TranslationManager::LanguageFor(SystemLanguage::ChineseTraditional), Language::English);
}

TEST_F(TranslationManagerTest, FirstStartChoosesFromTheSystemLanguageBroadcastsAndSaves) {
    // German has no translation and ends in English. Both Chinese locales do as well, in line with
    // the two variants in the table test above.
    const std::pair<const char*, Language> cases[] = {
        {"de_DE.UTF-8", Language::English}, {"en_GB.UTF-8", Language::English}, {"fr_FR.UTF-8", Language::French},
        {"it_IT", Language::Italian},       {"nl_NL", Language::Dutch},         {"es_ES", Language::Spanish},
        {"pl_PL", Language::Polish},        {"pt_BR", Language::Portuguese},    {"ru_RU.UTF-8", Language::Russian},
        {"ja_JP", Language::Japanese},      {"ko_KR", Language::Korean},        {"zh_CN", Language::English},
        {"zh_TW", Language::English},
    };
    for (auto [locale, expected] : cases) {
        SCOPED_TRACE(locale);
        World fresh;
        // The previous case saved its language, so memory and file are both emptied; otherwise
        // this case would count as a later start. The static language is reset for the same
        // reason.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::Save();
        TranslationManager::currentLanguage = Language::English;
        EXPECT_EQ(StartWith(std::nullopt, locale), expected);
        ASSERT_EQ(ear->heard.size(), 1u);
        EXPECT_EQ(ear->heard[0].language, expected);
        EXPECT_EQ(ear->heard[0].stored, "(none)") << "listeners hear the change before it is stored";
        EXPECT_EQ(SavedLanguage(), game::LanguageName(expected));
    }
}

TEST_F(TranslationManagerTest, LaterStartsReapplyTheStoredLanguage) {
    // Stored text may be a name or a whole number. A number outside the enumeration is kept, so
    // "12" gives the value 12 and not English.
    const std::pair<const char*, int> cases[] = {
        {"Polish", 5}, {"Korean", 10}, {"3", 3}, {"0", 0}, {"12", 12}, {"-1", -1},
    };
    for (auto [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        World fresh;
        // The locale is Russian throughout and no case expects Russian, so a start that ignored
        // the stored text would fail each one.
        EXPECT_EQ(StartWith(stored, "ru_RU.UTF-8"), static_cast<Language>(expected));
        ASSERT_EQ(ear->heard.size(), 1u) << "broadcast again";
        // The ear still sees the old text, for instance "3", because the language is saved only
        // after the broadcast.
        EXPECT_EQ(ear->heard[0].stored, stored);
        EXPECT_EQ(SavedLanguage(), game::LanguageName(static_cast<Language>(expected)));
    }
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST_F(TranslationManagerTest, StoredTextThatIsNoLanguageCountsAsMissing) {
    // Names must match in case, and numbers may have nothing before or after the digits. The last
    // number does not fit in a 32-bit int. These cases all fall back to the locale, with one
    // warning that quotes the text.
    for (const char* stored : {"Klingon", "polish", "", " 5", "5x", "99999999999"}) {
        SCOPED_TRACE(stored);
        World fresh;
        log.Clear();
        EXPECT_EQ(StartWith(stored, "it_IT.UTF-8"), Language::Italian);
        ASSERT_EQ(ear->heard.size(), 1u);
        EXPECT_EQ(SavedLanguage(), "Italian");
        EXPECT_EQ(log.Count(LogType::Warning), 1);
        EXPECT_TRUE(log.Contains(LogType::Warning, "\"" + std::string(stored) + "\""));
        EXPECT_EQ(log.Count(LogType::Error), 0);
    }
    World fresh;
    // Replaces the text "Italian" left by the loop with an int. The start then goes by the locale
    // and stores a string under the same key.
    PlayerPrefs::SetInt(std::string(TranslationManager::LanguageKey), 3);
    EXPECT_EQ(StartWith(std::nullopt, "pl_PL"), Language::Polish) << "a number stored as an int is no stored text";
    EXPECT_EQ(SavedLanguage(), "Polish");
}

TEST_F(TranslationManagerTest, SetLanguageAlwaysBroadcastsAndSavesEvenWhenAListenerFails) {
    auto* manager = MakeHub();
    world.Step(0.02f);
    // Forgets the broadcast made at start, so the counts below begin at zero.
    ear->heard.clear();

    manager->SetLanguage(TranslationManager::currentLanguage);
    EXPECT_EQ(ear->heard.size(), 1u) << "the current language is broadcast all the same";

    // The value is not checked against the known languages; having no name, it is stored as its
    // number.
    manager->SetLanguage(static_cast<Language>(42));
    EXPECT_EQ(SavedLanguage(), "42");

    ear->fail = true;
    // The exception reaches the caller, yet the new language stays set and is saved. As the save
    // follows the broadcast, it has to run even when the broadcast throws; a plain call after it
    // would be skipped.
    EXPECT_THROW(manager->SetLanguage(Language::Spanish), std::runtime_error);
    EXPECT_EQ(TranslationManager::currentLanguage, Language::Spanish);
    EXPECT_EQ(SavedLanguage(), "Spanish") << "the choice is kept though a listener failed";
}
