/*
 * Parses option values shared by the command lines and reports bad ones as std::invalid_argument
 * with the option's name in front. The lawn's two halves go through the general number parser.
 */
#include "apps/common/OptionValues.h"

#include "apps/common/Quote.h"
#include "game/data/Languages.h"

#include <stdexcept>

namespace game {

double ParseNumberOption(const std::string& option, const std::string& text) {
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // "12abc" stops after 2 of 5 characters and is refused. A failed parse leaves 0 used, which an
    // empty text would match, hence the second test.
    if (used != text.size() || text.empty())
        throw std::invalid_argument(option + ": " + Quote(text) + " is not a number");
    return v;
}

eng::Vec2 ParseLawnOption(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) throw std::invalid_argument("--lawn: expected X,Z");
    const double x = ParseNumberOption("--lawn", text.substr(0, comma));
    const double z = ParseNumberOption("--lawn", text.substr(comma + 1));
    // Written as a negated range so that NaN, which std::stod accepts, fails too.
    if (!(x > 0 && z > 0 && x <= 10000 && z <= 10000))
        throw std::invalid_argument("--lawn: sizes must be above 0 and at most 10000");
    return eng::Vec2(static_cast<float>(x), static_cast<float>(z));
}

std::string LanguageCodesText() {
    std::string codes;
    for (size_t i = 0; i < kLanguages.size(); ++i) {
        // Only the last code is joined with " or "; those between get a comma.
        if (i > 0) codes += i + 1 == kLanguages.size() ? " or " : ", ";
        codes += kLanguages[i];
    }
    return codes;
}

std::string ParseLanguageOption(const std::string& text) {
    if (!IsLanguage(text))
        throw std::invalid_argument("--language: " + Quote(text) +
                                    " is not a language the game speaks; use " + LanguageCodesText());
    return text;
}

} // namespace game
