/*
 * Fills help lines word by word: HelpEntry picks the heading column and Wrapped breaks the text
 * under it.
 */
#include "apps/common/HelpText.h"

#include <sstream>

namespace game {

std::string Wrapped(const std::string& head, const std::string& text, std::size_t width) {
    std::string out = head, word;
    std::size_t column = head.size();
    std::istringstream words(text);
    while (words >> word) {
        // A line's first word skips this test, so a word wider than the line overruns it instead
        // of leaving a blank one.
        if (column > head.size() && column + 1 + word.size() > width) {
            out += "\n" + std::string(head.size(), ' ');
            column = head.size();
        } else if (column > head.size()) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out + "\n";
}

std::string HelpEntry(const std::string& usage, const std::string& text) {
    constexpr std::size_t kTextColumn = 22, kWidth = 100;
    std::string head = "  " + usage;
    // Keeps a space before the text: 19 characters of usage still fit, 20 push it down.
    if (head.size() + 1 > kTextColumn)
        return head + "\n" + Wrapped(std::string(kTextColumn, ' '), text, kWidth);
    head.resize(kTextColumn, ' ');
    return Wrapped(head, text, kWidth);
}

} // namespace game
