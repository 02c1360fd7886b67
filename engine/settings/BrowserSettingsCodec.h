// How the browser backend of the settings store lays its entries out in the page's key/value
// strings (localStorage): a prefixed, escaped key and a small JSON text naming the value's kind.
// Pure text in and out, so it is tested in the ordinary build; nothing here touches a browser.
#pragma once

#include "engine/settings/SettingsStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

class BrowserSettingsCodec {
public:
    /// Every storage key of ours starts with this, so other pages' data on the origin is left alone.
    static constexpr std::string_view kPrefix = "mowforge:";

    /// The storage key of `key`: the prefix, then the key with NUL, control bytes, '%' and bytes
    /// that are not UTF-8 escaped as %XX (a browser string cannot hold them as they are).
    static std::string StorageKey(std::string_view key);
    /// The settings key of a storage key; empty when it is not ours, or is not the exact form
    /// StorageKey writes (broken or needless escapes).
    static std::optional<std::string> KeyOf(std::string_view storageKey);

    /// The stored text of a value: {"i":5}, {"f":1.5} (±infinity as "inf" / "-inf"), {"t":"text"}
    /// for UTF-8 texts and {"x":"hex"} for texts that are not UTF-8. Always plain ASCII.
    /// Throws std::invalid_argument for NaN.
    static std::string Encode(const SettingValue& value);
    /// The value of a stored text; empty when the text is not one that Encode writes (it was
    /// edited by hand or by something else), so a damaged entry reads as absent.
    static std::optional<SettingValue> Decode(std::string_view stored);
    /// A stored text that Decode refuses, as a value that fits no kind: the text as it is, and
    /// for {"i":N} with a whole N beyond 32 bits the side it lies beyond.
    static UnfitValue Unfit(std::string_view stored);

    /// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
    static bool IsUtf8(std::string_view text);
};

} // namespace eng
