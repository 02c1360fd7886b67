/*
 * Turns setting keys and typed values into text for a string-only storage, and reads that text
 * back strictly. StorageKey and KeyOf mirror each other for keys, Encode and Decode for values;
 * they work on their arguments alone and share no state. Utf8SequenceAt decides both which key
 * bytes get escaped and whether a text value is written as text or as hex. Text that cannot be
 * read gives an empty optional, and Unfit can then describe a value text that Decode has refused.
 */
#include "engine/settings/BrowserSettingsCodec.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace eng {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Returns -1 for anything but a hex digit, which callers must test before combining two digits.
// Both letter cases pass, so an "x" value may use lower case; in a key, "%1f" still fails because
// KeyOf compares the result with StorageKey's "%1F".
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence starting at `i`, or 0 when there is none.
size_t Utf8SequenceAt(std::string_view s, size_t i) {
    // Plain char may be signed, so without the cast a byte such as 0xC3 could compare as negative
    // and miss the ranges below.
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t len = 0;
    unsigned lo = 0x80, hi = 0xBF; // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0; // overlong
        if (c == 0xED) hi = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90; // overlong
        if (c == 0xF4) hi = 0x8F; // past U+10FFFF
    } else {
        // 0x80 to 0xC1 and 0xF5 to 0xFF cannot start a sequence.
        return 0;
    }
    // Must come before the continuation bytes are read: a lead byte 0xE2 at the very end has len 3
    // and would lead to reads past the text.
    if (i + len > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < len; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return len;
}

} // namespace

// Steps from sequence to sequence, so a continuation byte is accepted only as part of the sequence
// before it. Empty text counts as well-formed.
bool BrowserSettingsCodec::IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string BrowserSettingsCodec::StorageKey(std::string_view key) {
    std::string out(kPrefix);
    out.reserve(kPrefix.size() + key.size());
    for (size_t i = 0; i < key.size();) {
        const auto c = static_cast<unsigned char>(key[i]);
        const size_t n = Utf8SequenceAt(key, i);
        // A well-formed multi-byte sequence is copied whole. Malformed bytes (n is 0), control
        // bytes, 0x7F and '%' fall through to the escape; '%' itself must be escaped or KeyOf
        // could not tell it from the start of one. The key "a%" becomes the prefix plus "a%25",
        // since '%' is 0x25.
        if (n > 1 || (n == 1 && c >= 0x20 && c != '%' && c != 0x7F)) {
            out.append(key.substr(i, n));
            i += n;
            continue;
        }
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
        // Moves on by one byte only, so a valid sequence right after a malformed byte is still
        // recognised and kept.
        ++i;
    }
    return out;
}

std::optional<std::string> BrowserSettingsCodec::KeyOf(std::string_view storageKey) {
    // substr shortens the count when the key is shorter than the prefix, so a short key simply
    // compares unequal.
    if (storageKey.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    const std::string_view escaped = storageKey.substr(kPrefix.size());
    std::string key;
    key.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            key += escaped[i];
            continue;
        }
        // An escape needs two characters after the '%': in "%25" i + 2 is 2 and the size 3, which
        // passes, while "%2" has size 2 and is refused.
        if (i + 2 >= escaped.size()) return std::nullopt;
        const int hi = HexDigit(escaped[i + 1]), lo = HexDigit(escaped[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        key += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // One spelling per key: "%61" is not another way to write "a", so no two entries can be one key.
    if (StorageKey(key) != storageKey) return std::nullopt;
    return key;
}

// Builds an object with exactly one member, whose name is the kind; Decode relies on that shape.
// The float check throws before any text is produced.
std::string BrowserSettingsCodec::Encode(const SettingValue& value) {
    nlohmann::json j;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        j["i"] = *i;
    } else if (const auto* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) throw std::invalid_argument("value: NaN cannot be stored");
        // JSON has no infinity; a float widened to double prints with enough digits to come back exact.
        if (std::isinf(*f))
            j["f"] = *f > 0 ? "inf" : "-inf";
        else
            j["f"] = static_cast<double>(*f);
    } else {
        const std::string& t = std::get<std::string>(value);
        if (IsUtf8(t)) {
            j["t"] = t;
        } else {
            // dump throws on strings that are not valid UTF-8, so such bytes are spelled as two
            // hex digits each: the single byte 0xFF becomes "FF".
            std::string hex;
            hex.reserve(t.size() * 2);
            for (const char ch : t) {
                const auto c = static_cast<unsigned char>(ch);
                hex += kHex[c >> 4];
                hex += kHex[c & 0xF];
            }
            j["x"] = hex;
        }
    }
    // ASCII only: the text crosses into the page as UTF-8 and must come back byte for byte.
    return j.dump(-1, ' ', true);
}

std::optional<SettingValue> BrowserSettingsCodec::Decode(std::string_view stored) {
    const nlohmann::json j = nlohmann::json::parse(stored, nullptr, false);
    // With exceptions switched off, a syntax error yields a discarded value, which is not an
    // object and so is refused here too. The size check also guarantees that begin() below points
    // at a member.
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    // Through the object's own iterator: an items() proxy would be a temporary that the names
    // bound here outlive.
    const auto entry = j.begin();
    const std::string& kind = entry.key();
    const nlohmann::json& v = entry.value();
    if (kind == "i") {
        // A number written with a fraction or exponent, such as 5.0, parses as floating point and
        // is refused rather than rounded.
        if (!v.is_number_integer()) return std::nullopt;
        constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        // The parser holds non-negative whole numbers as unsigned and negative ones as signed.
        // Comparing in 64 bits before narrowing keeps 2147483647 and refuses 2147483648 instead of
        // letting it wrap.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(kMax)) return std::nullopt;
            return SettingValue(static_cast<std::int32_t>(u));
        }
        const auto n = v.get<std::int64_t>();
        if (n < kMin || n > kMax) return std::nullopt;
        return SettingValue(static_cast<std::int32_t>(n));
    }
    if (kind == "f") {
        if (v.is_string()) {
            if (v == "inf") return SettingValue(std::numeric_limits<float>::infinity());
            if (v == "-inf") return SettingValue(-std::numeric_limits<float>::infinity());
            return std::nullopt;
        }
        // Whole numbers pass as well, so {"f":2} reads as 2.0.
        if (!v.is_number()) return std::nullopt;
        const double d = v.get<double>();
        // Only doubles that are floats: anything wider was not written by a float store.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
        return SettingValue(static_cast<float>(d));
    }
    if (kind == "t") {
        if (!v.is_string()) return std::nullopt;
        return SettingValue(v.get<std::string>());
    }
    if (kind == "x") {
        if (!v.is_string()) return std::nullopt;
        const auto& hex = v.get_ref<const std::string&>();
        // The loop below reads digits in pairs, so an even length is what keeps hex[i + 1] within
        // the string. An empty string decodes to an empty text.
        if (hex.size() % 2 != 0) return std::nullopt;
        std::string text;
        text.reserve(hex.size() / 2);
        for (size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            text += static_cast<char>(hi * 16 + lo);
        }
        return SettingValue(std::move(text));
    }
    return std::nullopt;
}

// Expects a text that Decode has already refused; the sign of beyond is worked out on that
// assumption, without checking the 32-bit range again. Text of any other shape keeps beyond at 0.
UnfitValue BrowserSettingsCodec::Unfit(std::string_view stored) {
    UnfitValue unfit{std::string(stored), 0};
    const nlohmann::json j = nlohmann::json::parse(stored, nullptr, false);
    if (j.is_object() && j.size() == 1 && j.begin().key() == "i") {
        const nlohmann::json& v = j.begin().value();
        // An unsigned number that Decode refused can only lie above the range: 3000000000 gives 1,
        // while -3000000000 is held as signed and gives -1.
        if (v.is_number_unsigned())
            unfit.beyond = 1;
        else if (v.is_number_integer())
            unfit.beyond = v.get<std::int64_t>() < 0 ? -1 : 1;
    }
    return unfit;
}

} // namespace eng
