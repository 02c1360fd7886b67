// A reusable text buffer with a hard limit on its length, counted in display characters (UTF-16
// units of the UTF-8 text, so a Chinese character counts once). Appending past the limit throws
// std::out_of_range; the buffer never grows beyond what the limit needs.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace game {

class TextBuilder {
public:
    /// No limit.
    TextBuilder() = default;
    /// At most `maxLength` characters; storage for them is reserved at once.
    explicit TextBuilder(size_t maxLength);

    /// Empties the text; the storage is kept.
    void Clear();
    /// Appends `text`; throws std::out_of_range (and appends nothing) past the limit.
    void Append(std::string_view text);
    /// Appends `count` copies of the ASCII character `c`.
    void Append(char c, size_t count = 1);

    /// Inserts `count` copies of the ASCII character `c` before byte `bytePos` (at most the size).
    void Insert(size_t bytePos, char c, size_t count);

    /// Length in characters.
    size_t Length() const { return _length; }
    size_t MaxLength() const { return _maxLength; }
    const std::string& Text() const { return _text; }

    /// Characters `text` takes: lead bytes count once, four-byte sequences twice.
    static size_t CountCharacters(std::string_view text);

private:
    /// Throws std::out_of_range unless `chars` characters of `bytes` bytes still fit.
    void Reserve(size_t chars, size_t bytes) const;

    std::string _text;
    size_t _length = 0;
    size_t _maxLength = std::numeric_limits<size_t>::max();
};

} // namespace game
