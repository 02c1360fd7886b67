#include "engine/ui/TextWrap.h"

#include <algorithm>

namespace eng {

namespace {

constexpr std::string_view kCut = "...";

// Bytes of the UTF-8 character starting at `text[at]` (1 for a stray byte).
size_t CharLength(std::string_view text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end - at;
}

// The longest start of `word` that fits `maxWidth`, in bytes; at least one character.
size_t FittingStart(std::string_view word, float maxWidth, const LineWidth& width) {
    size_t fits = CharLength(word, 0);
    while (fits < word.size()) {
        const size_t next = fits + CharLength(word, fits);
        if (width(word.substr(0, next)) > maxWidth) break;
        fits = next;
    }
    return fits;
}

class Wrapper {
public:
    Wrapper(float maxWidth, size_t maxLines, const LineWidth& width)
        : _maxWidth(maxWidth), _maxLines(std::max<size_t>(maxLines, 1)), _width(width) {}

    /// Adds one paragraph (text without line breaks); false once the lines are full.
    bool AddParagraph(std::string_view paragraph) {
        std::string line;
        size_t at = 0;
        while (at < paragraph.size()) {
            if (paragraph[at] == ' ') {
                ++at;
                continue;
            }
            const size_t end = std::min(paragraph.find(' ', at), paragraph.size());
            std::string_view word = paragraph.substr(at, end - at);
            at = end;
            const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (_width(joined) <= _maxWidth) {
                line = joined;
                continue;
            }
            if (!line.empty() && !Push(std::move(line))) return false;
            line.clear();
            // A word wider than a line goes over as many lines as it needs.
            for (size_t part = FittingStart(word, _maxWidth, _width); part < word.size();
                 part = FittingStart(word, _maxWidth, _width)) {
                if (!Push(std::string(word.substr(0, part)))) return false;
                word.remove_prefix(part);
            }
            line = word;
        }
        return Push(std::move(line));
    }

    /// The lines, the last one marked when text was left out.
    std::vector<std::string> Take() {
        if (_cut) MarkCut();
        return std::move(_lines);
    }

private:
    bool Push(std::string line) {
        if (_lines.size() == _maxLines) {
            _cut = true;
            return false;
        }
        _lines.push_back(std::move(line));
        return true;
    }

    void MarkCut() {
        std::string& last = _lines.back();
        while (!last.empty() && _width(last + std::string(kCut)) > _maxWidth) {
            size_t start = last.size() - 1;
            while (start > 0 && (static_cast<unsigned char>(last[start]) & 0xC0) == 0x80)
                --start;
            last.erase(start);
        }
        while (!last.empty() && last.back() == ' ')
            last.pop_back();
        last += kCut;
    }

    float _maxWidth;
    size_t _maxLines;
    const LineWidth& _width;
    std::vector<std::string> _lines;
    bool _cut = false;
};

} // namespace

std::vector<std::string> WrapText(std::string_view text, float maxWidth, size_t maxLines,
                                  const LineWidth& width) {
    Wrapper wrapper(maxWidth, maxLines, width);
    size_t at = 0;
    while (true) {
        const size_t end = std::min(text.find('\n', at), text.size());
        if (!wrapper.AddParagraph(text.substr(at, end - at)) || end == text.size()) break;
        at = end + 1;
    }
    return wrapper.Take();
}

} // namespace eng
