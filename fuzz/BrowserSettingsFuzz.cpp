// The browser store's codec on any text, read as a stored value, as a storage key and as a
// settings key. A stored text either decodes or reads as a value of no kind, shown as it is; what decodes
// encodes to a text that decodes to the same value. A storage key is ours only in the exact form StorageKey
// writes, and every settings key makes a storage key that reads back to it, in plain ASCII where the page
// keeps it.
#include "engine/settings/BrowserSettingsCodec.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

using eng::BrowserSettingsCodec;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool SameValue(const eng::SettingValue& a, const eng::SettingValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        // Bit-equal or both the same infinity; NaN never decodes.
        return *f == g && std::signbit(*f) == std::signbit(g);
    }
    return a == b;
}

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void Value(std::string_view text) {
    const std::optional<eng::SettingValue> value = BrowserSettingsCodec::Decode(text);
    if (!value) {
        // What does not decode is shown as it is, for the copy kept aside.
        const eng::UnfitValue unfit = BrowserSettingsCodec::Unfit(text);
        if (unfit.text != text) Fail("an unreadable value is not shown as it is stored");
        if (unfit.beyond < -1 || unfit.beyond > 1) Fail("an unreadable value beyond both sides");
        return;
    }
    if (const float* f = std::get_if<float>(&*value))
        if (std::isnan(*f)) Fail("Decode gave NaN, which Encode refuses");
    std::string again;
    try {
        again = BrowserSettingsCodec::Encode(*value);
    } catch (const std::exception&) {
        Fail("Encode refused a value that Decode gave");
    }
    if (!IsAscii(again)) Fail("Encode wrote a byte past ASCII");
    const std::optional<eng::SettingValue> back = BrowserSettingsCodec::Decode(again);
    if (!back || !SameValue(*back, *value)) Fail("a decoded value does not survive encoding");
}

void Key(std::string_view text) {
    // As a storage key found in the page: ours only in the exact form StorageKey writes.
    if (const std::optional<std::string> key = BrowserSettingsCodec::KeyOf(text))
        if (BrowserSettingsCodec::StorageKey(*key) != text)
            Fail("KeyOf accepted a form StorageKey never writes");
    // As one of our settings keys.
    const std::string storage = BrowserSettingsCodec::StorageKey(text);
    if (storage.compare(0, BrowserSettingsCodec::kPrefix.size(), BrowserSettingsCodec::kPrefix) != 0)
        Fail("a storage key without the prefix");
    if (!BrowserSettingsCodec::IsUtf8(storage)) Fail("a storage key a browser string cannot hold");
    const std::optional<std::string> back = BrowserSettingsCodec::KeyOf(storage);
    if (!back || *back != text) Fail("a settings key does not survive its storage key");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Value(text);
    Key(text);
    // Any text, UTF-8 or not, is a value the store can keep.
    const eng::SettingValue asText{std::string(text)};
    const std::optional<eng::SettingValue> back =
        BrowserSettingsCodec::Decode(BrowserSettingsCodec::Encode(asText));
    if (!back || !SameValue(*back, asText)) Fail("a text value does not survive encoding");
    return 0;
}
