/*
 * Reads and writes the page's localStorage through small JavaScript functions, with C++ methods on
 * top that turn their results into standard types. Keys and values cross as zero-terminated UTF-8.
 * A returned text is owned by a Text, which frees it once it has been copied into a string or
 * parsed. The listing of many items crosses as one JSON text of [key, value] pairs.
 */
#include "engine/platform/web/LocalStorage.h"

#include <cstdlib>
#include <emscripten.h>
#include <memory>
#include <nlohmann/json.hpp>

// Each function catches what the browser throws (SecurityError, QuotaExceededError) and answers
// with "nothing" instead: an exception must not cross into the game as a JavaScript error.
// Returned texts are malloc'ed UTF-8 that the caller frees.
// clang-format off
EM_JS(int, mf_local_storage_available, (), {
    try {
        const s = window.localStorage;
        return s && typeof s.length === "number" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(char*, mf_local_storage_get, (const char* key), {
    try {
        const v = window.localStorage.getItem(UTF8ToString(key));
        // A missing key gives a null pointer, while a stored empty string gives a one-byte buffer
        // holding just the terminator, so GetItem can tell nullopt from "".
        if (v === null) return 0;
        // Counted in UTF-8 bytes, not JavaScript characters, plus one for the terminator: "é" has
        // length 1 but needs 3 bytes.
        const n = lengthBytesUTF8(v) + 1;
        const p = _malloc(n);
        stringToUTF8(v, p, n);
        return p;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, mf_local_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, mf_local_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(char*, mf_local_storage_items, (const char* prefix), {
    let items = [];
    try {
        const p = UTF8ToString(prefix);
        const s = window.localStorage;
        for (let i = 0; i < s.length; ++i) {
            const k = s.key(i);
            if (k !== null && k.startsWith(p)) items.push([k, s.getItem(k)]);
        }
    } catch (e) {
        // A failure halfway drops the pairs already gathered, so the caller gets an empty list,
        // not a partial one.
        items = [];
    }
    const text = JSON.stringify(items);
    const n = lengthBytesUTF8(text) + 1;
    const out = _malloc(n);
    stringToUTF8(text, out, n);
    return out;
});
// clang-format on

namespace eng {

namespace {
// The buffers come from the module's malloc, so they must go back through free, not delete.
struct FreeText {
    void operator()(char* p) const { std::free(p); }
};
using Text = std::unique_ptr<char, FreeText>;
} // namespace

bool LocalStorage::Available() {
    return mf_local_storage_available() != 0;
}

std::optional<std::string> LocalStorage::GetItem(const std::string& key) const {
    Text v(mf_local_storage_get(key.c_str()));
    if (!v) return std::nullopt;
    return std::string(v.get());
}

bool LocalStorage::SetItem(const std::string& key, const std::string& value) {
    return mf_local_storage_set(key.c_str(), value.c_str()) != 0;
}

void LocalStorage::RemoveItem(const std::string& key) {
    mf_local_storage_remove(key.c_str());
}

std::vector<std::pair<std::string, std::string>> LocalStorage::Items(std::string_view prefix) const {
    // The view need not end in a zero byte, so it is copied first; the temporary lives until the
    // call returns.
    Text text(mf_local_storage_items(std::string(prefix).c_str()));
    std::vector<std::pair<std::string, std::string>> out;
    if (!text) return out;
    // With exceptions off, bad JSON yields a discarded value, which the array check below turns
    // into an empty result.
    const nlohmann::json items = nlohmann::json::parse(text.get(), nullptr, false);
    if (!items.is_array()) return out;
    for (const auto& item : items) {
        if (item.is_array() && item.size() == 2 && item[0].is_string() && item[1].is_string())
            out.emplace_back(item[0].get<std::string>(), item[1].get<std::string>());
    }
    return out;
}

} // namespace eng
