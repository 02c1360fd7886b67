// Which language the game speaks: the ones it has tables for, a system's or browser's preferred
// languages read as one of them, and the choice between the command line, the player's setting
// ("language": "auto" or a code) and the system. English when nothing else fits.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The languages with a table in assets/strings, in the order the settings button cycles them.
inline constexpr std::array<std::string_view, 5> kLanguages{"en", "es", "fr", "de", "pt"};
inline constexpr std::string_view kEnglish = "en";
/// The setting's value that follows the system's (or browser's) language.
inline constexpr std::string_view kAutoLanguage = "auto";

/// Whether `code` is one of kLanguages (exactly, lower case).
bool IsLanguage(std::string_view code);

/// The language of a locale or language tag, if it is one of ours: "de_DE.UTF-8", "de-AT", "DE"
/// and "de" are "de"; "C", "POSIX", "" and "zh-CN" are none.
std::optional<std::string_view> LanguageOfTag(std::string_view tag);

/// The first of `preferred` (most wanted first) that is one of ours, else English.
std::string_view ChooseLanguage(std::span<const std::string> preferred);

/// A desktop's preferred languages from its environment, in the order they count: every entry of
/// LANGUAGE (a list separated by ':'), then LC_ALL, then LANG; unset or empty ones add nothing.
std::vector<std::string> EnvironmentLanguageTags(const char* language, const char* lcAll, const char* lang);

/// The language to speak: `forced` (the command line's) when given, else the player's `setting`
/// when it names one of ours, else the system's `preferred` choice. "auto", an empty or an unknown
/// setting all follow the system.
std::string_view ResolveLanguage(std::string_view forced, std::string_view setting,
                                 std::span<const std::string> preferred);

/// The setting that follows `setting` on the settings button: auto, en, es, fr, de, pt, auto, ...
/// (an unknown setting goes on as auto did).
std::string_view NextLanguageSetting(std::string_view setting);

} // namespace game
