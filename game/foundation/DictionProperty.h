// A whole map kept in the storage as one JSON text, e.g. {"3":7,"12":-1}: member names are the keys
// in decimal digits, values are JSON integers, no blanks. The map is parsed once, at first use, and
// its text is written back after every change so that nothing changed is lost.
#pragma once

#include "engine/core/Event.h"
#include "game/foundation/BindableProperty.h"

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace game {

namespace dictiontext {

/// The text of a key: decimal digits for integers, the text itself for texts.
template <typename K> std::string KeyText(const K& k) {
    if constexpr (std::is_integral_v<K>)
        return std::to_string(k);
    else
        return std::string(k);
}

/// Reads a member name back into a key. Integer keys must be written exactly as `KeyText` writes
/// them (no sign '+', no leading zeros, no blanks), so a text round trip never merges two keys.
template <typename K> K ParseKey(const std::string& name) {
    if constexpr (std::is_integral_v<K>) {
        K k{};
        const char* end = name.data() + name.size();
        const auto [ptr, ec] = std::from_chars(name.data(), end, k);
        if (ec != std::errc() || ptr != end || name.empty() || KeyText(k) != name)
            throw std::invalid_argument("savPd: member name \"" + name + "\" is not a decimal key in range");
        return k;
    } else {
        return K(name);
    }
}

/// Reads a member value. Integer values must be JSON integers within the range of V.
template <typename V> V ParseValue(const std::string& name, const nlohmann::json& j) {
    if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
        bool fits = false;
        if (j.is_number_unsigned()) {
            fits = j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<V>::max());
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            fits = v >= static_cast<std::int64_t>(std::numeric_limits<V>::min()) &&
                   (v < 0 || static_cast<std::uint64_t>(v) <= std::numeric_limits<V>::max());
        }
        if (!fits) throw std::invalid_argument("savPd: member \"" + name + "\" is not an integer in range");
        return j.is_number_unsigned() ? static_cast<V>(j.get<std::uint64_t>())
                                      : static_cast<V>(j.get<std::int64_t>());
    } else {
        try {
            return j.get<V>();
        } catch (const nlohmann::json::exception& e) {
            throw std::invalid_argument("savPd: member \"" + name + "\" has the wrong type: " + e.what());
        }
    }
}

/// Parses the stored text of a map; throws `std::invalid_argument` naming `savPd` on any fault.
template <typename K, typename V> std::map<K, V> Parse(const std::string& text) {
    // No exceptions from the reader: a bad text becomes a discarded value we can report clearly.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::invalid_argument("savPd: the stored dictionary text is not valid JSON");
    if (!j.is_object()) throw std::invalid_argument("savPd: the stored dictionary text is not a JSON object");
    std::map<K, V> map;
    for (const auto& [name, member] : j.items()) {
        const std::string key(name);
        map.insert_or_assign(ParseKey<K>(key), ParseValue<V>(key, member));
    }
    return map;
}

/// The stored text of a map: one JSON object without blanks; the empty map is {}.
template <typename K, typename V> std::string Write(const std::map<K, V>& map) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : map)
        j[KeyText(k)] = v;
    return j.dump();
}

} // namespace dictiontext

template <typename K, typename V> class DictionProperty {
public:
    using Map = std::map<K, V>;

    /// Binds the map to the three storage callbacks of its text. Nothing is read yet.
    DictionProperty(typename BindableProperty<std::string>::SetCallback setAction,
                    typename BindableProperty<std::string>::GetCallback getFunc,
                    typename BindableProperty<std::string>::ExistsCallback isExit)
        : savPd(std::move(setAction), std::move(getFunc), std::move(isExit),
                [] { return std::string("{}"); }) {}
    virtual ~DictionProperty() = default;

    /// The map, parsed from the storage at first use (an absent or empty text gives an empty
    /// map and stores {}). A text that cannot be parsed throws and is tried again next time.
    Map& value() {
        if (_value) return *_value;
        const std::string text = savPd.value();
        if (text.empty()) {
            _value.emplace();
            savPd.Set(dictiontext::Write(*_value), false);
            return *_value;
        }
        _value = dictiontext::Parse<K, V>(text);
        return *_value;
    }

    /// Whether `k` is in the map; `v` receives its value when it is.
    bool TryGetValue(const K& k, V& v) {
        const Map& map = value();
        const auto it = map.find(k);
        if (it == map.end()) return false;
        v = it->second;
        return true;
    }

    /// Puts `v` under `k`, stores the text and raises `OnValueChangedTrigger`.
    void Set(const K& k, const V& v) {
        value().insert_or_assign(k, v);
        Changed();
    }

    /// Removes every entry, stores the text and raises `OnValueChangedTrigger`.
    void Clear() {
        value().clear();
        Changed();
    }

    /// Raised after every change made through the container.
    eng::Event<> OnValueChangedTrigger;
    /// The stored text of the map.
    BindableProperty<std::string> savPd;

protected:
    void Changed() {
        savPd.Set(dictiontext::Write(*_value), false);
        OnValueChangedTrigger.Invoke();
    }

    std::optional<Map> _value;
};

} // namespace game
