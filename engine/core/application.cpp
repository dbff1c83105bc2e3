/*
 * Works out the user's language from the POSIX locale environment variables. systemLanguage picks
 * the first variable that names a real locale and hands its value to LanguageFromLocale, which
 * cuts it down to the language code and looks that up in a fixed table. Chinese alone also depends
 * on the region.
 */
#include "engine/core/application.hpp"

#include <cstdlib>
#include <map>

namespace engine {

SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
    // Several codes may share one language, as nb, nn and no do. The lookup is exact and
    // case-sensitive, so keys stay in lower case.
    static const std::map<std::string, SystemLanguage> byCode = {
        {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
        {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
        {"zh", SystemLanguage::ChineseSimplified}, {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch}, {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian},
        {"fo", SystemLanguage::Faroese}, {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German}, {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic}, {"id", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese}, {"ko", SystemLanguage::Korean},
        {"lv", SystemLanguage::Latvian}, {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian}, {"no", SystemLanguage::Norwegian}, {"pl", SystemLanguage::Polish},
        {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian}, {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
        {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak}, {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish}, {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian}, {"vi", SystemLanguage::Vietnamese},
    };
    // Without a separator the search gives npos and the whole string is the code: "sr@latin" gives
    // sr, plain "de" gives de.
    std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    auto it = byCode.find(code);
    if (it == byCode.end()) return SystemLanguage::Unknown;
    if (it->second == SystemLanguage::ChineseSimplified) {
        // The length test is needed because substr throws when its start lies past the end, as it
        // would for plain "zh".
        std::string region = locale.size() > 3 ? locale.substr(3, 2) : "";
        if (region == "TW" || region == "HK" || region == "MO") return SystemLanguage::ChineseTraditional;
    }
    return it->second;
}

SystemLanguage Application::systemLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty value, C or POSIX names no language, so the next variable is tried. A locale
        // missing from the table ends the search with Unknown.
        if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX")
            return LanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

}  // namespace engine
