/*
 * Declares the platform and language enums and keeps settings of the running program and its
 * screen in static inline variables, so all files that include it share one copy of each. They are
 * plain variables without locking.
 */
#pragma once
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxHeadless };

enum class SystemLanguage {
    // LanguageFromLocale never yields the plain Chinese value; it answers ChineseSimplified or
    // ChineseTraditional.
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Unknown,
};

struct Application {
    static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    static inline bool isEditor = false;
    static inline bool isPlaying = true;
    static inline int targetFrameRate = -1;
    static inline int runInBackground = 0;  // background behaviour from the player settings

    // From LC_ALL, LC_MESSAGES or LANG ("fr_FR.UTF-8" -> French; "zh_TW" -> ChineseTraditional).
    static SystemLanguage systemLanguage();
    // A code missing from its table gives Unknown, whereas systemLanguage gives English when no
    // variable is usable.
    static SystemLanguage LanguageFromLocale(const std::string& locale);
};

struct Screen {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96;
    static inline int sleepTimeout = SystemSetting;
};

}  // namespace engine
