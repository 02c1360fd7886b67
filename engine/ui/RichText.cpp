/*
 * Splits tagged text into plain text, coloured runs and sprite placements in one pass from left to
 * right. Run sends the text between tags to Append and offers each possible tag to Tag, which
 * changes the colour stack or adds a sprite. When Tag refuses, Run emits just the '<' and goes on
 * right after it, so a malformed tag shows as written and a later tag is still found. The top of
 * the colour stack colours both text and sprites.
 */
#include "engine/ui/RichText.h"

#include <charconv>

namespace eng {
namespace {

// A tag longer than this is treated as text: it keeps a stray '<' in a long line cheap.
constexpr size_t kMaxTagLength = 256;

// Changes ASCII letters only, so the bytes of UTF-8 characters pass through untouched.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Removes one pair of matching quotes around `s`; false when a quote is unmatched.
bool Unquote(std::string_view& s) {
    // An empty value passes as unquoted; callers that need content check for that themselves.
    if (s.empty()) return true;
    const char q = s.front();
    if (q != '"' && q != '\'') return s.back() != '"' && s.back() != '\'';
    // The size check catches a lone quote, which is both the first and the last character.
    if (s.size() < 2 || s.back() != q) return false;
    s = s.substr(1, s.size() - 2);
    return true;
}

bool ParseIndex(std::string_view s, std::int32_t& out) {
    if (!Unquote(s) || s.empty()) return false;
    // The whole view must be a number: "12a" stops early, "-1" fails the sign check, and an
    // overflow sets `ec`. `out` may have changed even on failure, so callers then drop the sprite.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out >= 0;
}

// key=value attributes separated by blanks; a value may be quoted (and then hold blanks).
struct Attribute {
    // Both views point into the text being parsed and hold only as long as it does.
    std::string_view key;
    std::string_view value;
};

bool SplitAttributes(std::string_view s, std::vector<Attribute>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i]))
            ++i;
        if (i >= s.size()) break;
        const size_t keyStart = i;
        while (i < s.size() && s[i] != '=' && !IsSpace(s[i]))
            ++i;
        const std::string_view key = s.substr(keyStart, i - keyStart);
        // A key needs its '=' directly behind it, so "index =3" is refused.
        if (key.empty() || i >= s.size() || s[i] != '=') return false;
        ++i; // '='
        // The value starts at its opening quote and keeps both quotes; Unquote takes them off
        // later.
        size_t valueStart = i;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            const char q = s[i];
            const size_t close = s.find(q, i + 1);
            if (close == std::string_view::npos) return false;
            i = close + 1;
            if (i < s.size() && !IsSpace(s[i])) return false;
        } else {
            while (i < s.size() && !IsSpace(s[i]))
                ++i;
        }
        out.push_back({key, s.substr(valueStart, i - valueStart)});
    }
    return true;
}

class Parser {
public:
    // The base colour stays at the bottom of the stack, since a closing tag pops only when two or
    // more are there. That keeps back() valid throughout.
    explicit Parser(const Color& base) { _colors.push_back(base); }

    RichText Run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            const size_t lt = text.find('<', i);
            if (lt == std::string_view::npos) {
                Append(text.substr(i));
                break;
            }
            Append(text.substr(i, lt - i));
            // The tag ends at the next '>', unless another '<' comes first (then this '<' is text).
            const size_t gt = text.find_first_of("<>", lt + 1);
            if (gt != std::string_view::npos && text[gt] == '>' && gt - lt - 1 <= kMaxTagLength &&
                Tag(text.substr(lt + 1, gt - lt - 1))) {
                i = gt + 1;
            } else {
                Append(text.substr(lt, 1));
                i = lt + 1;
            }
        }
        // A plain return would copy the member. The move leaves the parser spent, so each one
        // serves a single text.
        return std::move(_out);
    }

private:
    void Append(std::string_view s) {
        if (s.empty()) return;
        const Color& c = _colors.back();
        // A run goes on while the colour stays equal, even across tags: "a<color=red></color>b"
        // gives one run "ab". The new run's start is read before `plain` grows.
        if (_out.runs.empty() || !(_out.runs.back().color == c))
            _out.runs.push_back(TextRun{std::string(), c, _out.plain.size()});
        _out.runs.back().text.append(s);
        _out.plain.append(s);
    }

    // Applies a known, well-formed tag; false leaves it to be shown as text.
    bool Tag(std::string_view body) {
        body = Trim(body);
        if (EqualsNoCase(body, "/color")) {
            if (_colors.size() < 2) return false; // nothing to close
            _colors.pop_back();
            return true;
        }
        const size_t nameEnd = body.find_first_of("= \t");
        const std::string_view name = body.substr(0, nameEnd);
        if (EqualsNoCase(name, "color")) {
            // The '=' must follow the name at once; "color =red" is shown as text.
            if (nameEnd == std::string_view::npos || body[nameEnd] != '=') return false;
            std::string_view value = Trim(body.substr(nameEnd + 1));
            Color c;
            if (!Unquote(value) || !ParseTagColor(value, c)) return false;
            _colors.push_back(c);
            return true;
        }
        // `nameEnd` may be npos, which substr would reject with an exception; the name's size
        // gives an empty rest instead.
        if (EqualsNoCase(name, "sprite")) return Sprite(body.substr(name.size()));
        return false;
    }

    bool Sprite(std::string_view rest) {
        InlineSprite sprite;
        sprite.color = _colors.back();
        // Sprites leave no mark in `plain`: in "ab<sprite=3>cd" the position is 2, the offset of
        // the 'c'.
        sprite.position = _out.plain.size();
        // <sprite=N> names the index directly.
        if (!rest.empty() && rest.front() == '=') {
            rest.remove_prefix(1);
            const size_t end = rest.find_first_of(" \t");
            if (!ParseIndex(rest.substr(0, end), sprite.index)) return false;
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        }
        if (!SplitAttributes(rest, _attributes)) return false;
        for (const Attribute& a : _attributes) {
            if (EqualsNoCase(a.key, "index")) {
                // A later attribute overrides an earlier index, so <sprite=1 index=2> ends with 2.
                if (!ParseIndex(a.value, sprite.index)) return false;
            } else if (EqualsNoCase(a.key, "name")) {
                std::string_view v = a.value;
                if (!Unquote(v) || v.empty()) return false;
                sprite.name = std::string(v);
            }
            // Other attributes (tint, colour) are the renderer's business and do not matter here.
        }
        // The sprite is stored only after this last check, so a refused tag leaves nothing behind.
        if (sprite.index < 0 && sprite.name.empty()) return false;
        _out.sprites.push_back(std::move(sprite));
        return true;
    }

    RichText _out;
    std::vector<Color> _colors;
    std::vector<Attribute> _attributes;
};

} // namespace

// `out` is written only on success.
bool ParseTagColor(std::string_view text, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named named[] = {
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"green", {0, 1, 0, 1}},
        {"orange", {1, 128.0f / 255.0f, 0, 1}},
        {"purple", {160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    for (const Named& n : named)
        if (EqualsNoCase(text, n.name)) {
            out = n.color;
            return true;
        }
    if (text.empty() || text.front() != '#') return false;
    const std::string_view hex = text.substr(1);
    int digits[8];
    // Checking the length first keeps the loop below within `digits`.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t i = 0; i < hex.size(); ++i)
        if ((digits[i] = HexDigit(hex[i])) < 0) return false;
    // Alpha stays 1 when the form has no digits for it.
    float ch[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (hex.size() <= 4) {
        // Times 17 doubles a digit, as 8 becomes 0x88 = 136, so #f80 reads like #ff8800.
        for (size_t i = 0; i < hex.size(); ++i)
            ch[i] = static_cast<float>(digits[i] * 17) / 255.0f;
    } else {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

RichText ParseRichText(std::string_view text, const Color& baseColor) {
    return Parser(baseColor).Run(text);
}

} // namespace eng
