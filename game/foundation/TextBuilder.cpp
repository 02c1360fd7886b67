#include "game/foundation/TextBuilder.h"

#include <stdexcept>

namespace game {

namespace {
// Stray continuation bytes count as nothing, so the byte size is capped as well: a limited builder
// never holds more than four bytes per character of its limit.
constexpr size_t kMaxBytesPerCharacter = 4;
} // namespace

TextBuilder::TextBuilder(size_t maxLength) : _maxLength(maxLength) {
    _text.reserve(maxLength * kMaxBytesPerCharacter);
}

void TextBuilder::Clear() {
    _text.clear();
    _length = 0;
}

size_t TextBuilder::CountCharacters(std::string_view text) {
    size_t n = 0;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b & 0xC0) == 0x80) continue; // continuation byte
        n += (b >= 0xF0) ? 2 : 1;         // beyond the basic plane: a surrogate pair
    }
    return n;
}

void TextBuilder::Reserve(size_t chars, size_t bytes) const {
    const bool limited = _maxLength != std::numeric_limits<size_t>::max();
    if (chars > _maxLength - _length ||
        (limited && bytes > _maxLength * kMaxBytesPerCharacter - _text.size()))
        throw std::out_of_range("text: the builder holds at most " + std::to_string(_maxLength) +
                                " characters");
}

void TextBuilder::Append(std::string_view text) {
    const size_t add = CountCharacters(text);
    Reserve(add, text.size());
    _text.append(text);
    _length += add;
}

void TextBuilder::Append(char c, size_t count) {
    Reserve(count, count);
    _text.append(count, c);
    _length += count;
}

void TextBuilder::Insert(size_t bytePos, char c, size_t count) {
    if (bytePos > _text.size()) throw std::out_of_range("bytePos: beyond the end of the text");
    Reserve(count, count);
    _text.insert(bytePos, count, c);
    _length += count;
}

} // namespace game
