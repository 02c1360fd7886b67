// Values of command-line options that the simulator and the desktop game share: numbers,
// `--lawn X,Z`, another size for the whole lawn, for runs at scale, and `--language CODE`.
#pragma once

#include "engine/math/Math.h"

#include <string>

namespace game {

/// `text` as a number; throws std::invalid_argument ("OPTION: 'text' is not a number") unless
/// the whole text is one.
double ParseNumberOption(const std::string& option, const std::string& text);

/// The size in `text` ("X,Z", world units, each above 0 and at most 10000); throws
/// std::invalid_argument with a message that starts with "--lawn: " otherwise.
eng::Vec2 ParseLawnOption(const std::string& text);

/// The language code in `text` ("de"), one the game has words for; throws std::invalid_argument
/// with a message that starts with "--language: " and lists them otherwise.
std::string ParseLanguageOption(const std::string& text);

/// The help's words for `--language`'s codes: "en, es, fr, de or pt".
std::string LanguageCodesText();

} // namespace game
