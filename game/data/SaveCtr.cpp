/*
 * Gives access to single settings by key and mends integers that play cannot use. Nothing is
 * cached: each access finds the store through the current runtime, and throws when there is none.
 * GetRepaired is the one read that may write; it joins the raw reads, KeepAside and Set under one
 * Step.
 */
#include "game/data/SaveCtr.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/data/StoredKeys.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace game {

eng::SettingsStore* SaveCtr::FindStore() {
    eng::Runtime* runtime = eng::Runtime::Current();
    return runtime ? runtime->Service<eng::SettingsStore>() : nullptr;
}

eng::SettingsStore& SaveCtr::Store() {
    eng::SettingsStore* store = FindStore();
    if (!store) throw std::runtime_error("SaveCtr: the runtime has no settings store");
    return *store;
}

std::int32_t SaveCtr::Get(std::string_view key, std::int32_t def) const {
    return Store().GetInt(key).value_or(def);
}

// A stored 0 and a missing key look alike here; Exit tells them apart.
float SaveCtr::GetFloat(std::string_view key) const {
    return Store().GetFloat(key).value_or(0.0f);
}

std::string SaveCtr::GetString(std::string_view key) const {
    return Store().GetText(key).value_or(std::string());
}

bool SaveCtr::Exit(std::string_view key) const {
    return Store().Has(key);
}

// Finds the kind by asking each typed getter in turn. An empty result can still mean that an unfit
// value is there, which GetUnfit reports.
std::optional<eng::SettingValue> SaveCtr::GetRaw(std::string_view key) const {
    const eng::SettingsStore& store = Store();
    if (auto i = store.GetInt(key)) return eng::SettingValue(*i);
    if (auto f = store.GetFloat(key)) return eng::SettingValue(*f);
    if (auto t = store.GetText(key)) return eng::SettingValue(std::move(*t));
    return std::nullopt;
}

std::optional<eng::UnfitValue> SaveCtr::GetUnfit(std::string_view key) const {
    return Store().GetUnfit(key);
}

namespace {

/// A stored value as the warning shows it: a float in its shortest exact form, a text quoted.
std::string Shown(const eng::SettingValue& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (const auto* f = std::get_if<float>(&v)) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, *f);
        // to_chars writes no terminator, so the text ends at r.ptr.
        return "the float " + std::string(buf, r.ptr);
    }
    return "the text \"" + std::get<std::string>(v) + "\"";
}

/// The raw text kept aside for a value of the wrong kind.
std::string AsideText(const eng::SettingValue& v) {
    // Unquoted, unlike in the warning, so the aside key holds the very text that was stored.
    if (const auto* t = std::get_if<std::string>(&v)) return *t;
    if (const auto* f = std::get_if<float>(&v)) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, r.ptr);
    }
    return std::to_string(std::get<std::int32_t>(v));
}

} // namespace

// If "buyTimes:unreadable" is taken, the text goes under "buyTimes:unreadable:2", and so on to the
// first free number.
std::string SaveCtr::KeepAside(std::string_view key, const std::string& text) {
    int n = 1;
    while (Exit(SaveKeys::AsideKey(key, n)))
        ++n;
    std::string aside = SaveKeys::AsideKey(key, n);
    Set(aside, text);
    return aside;
}

// With a range of 0 to 4 and a default of 0, a stored 9 becomes 4, 99999999999 becomes 4 and is
// kept aside as text, and "abc" becomes 0 and is kept aside too.
std::int32_t SaveCtr::GetRepaired(std::string_view key, std::int32_t def, std::int32_t lo, std::int32_t hi) {
    const std::optional<eng::SettingValue> raw = GetRaw(key);
    std::optional<eng::UnfitValue> unfit;
    if (!raw) {
        unfit = GetUnfit(key);
        if (!unfit) return def;
    }
    SaveCtr::Step step; // the mended value and the copy aside together
    std::int32_t used = def;
    std::string mend;
    // Null both when raw is empty and when it holds another kind; the next branch separates the
    // two by unfit, which is set only without raw.
    if (const auto* i = raw ? std::get_if<std::int32_t>(&*raw) : nullptr) {
        used = std::clamp(*i, lo, hi);
        // A fitting value leaves before any write or log line.
        if (used == *i) return used;
        mend = "it is outside " + std::to_string(lo) + " to " + std::to_string(hi);
    } else if (unfit) {
        // The sign of beyond says which end was passed; 0 means no whole number at all, so the
        // default stays.
        if (unfit->beyond != 0) used = unfit->beyond > 0 ? hi : lo;
        mend = std::string(unfit->beyond != 0 ? "it is beyond the 32-bit integers" : "it is not an integer") +
               "; kept as \"" + KeepAside(key, unfit->text) + "\"";
    } else {
        mend = "it is not an integer; kept as \"" + KeepAside(key, AsideText(*raw)) + "\"";
    }
    Set(key, used);
    // Either raw or unfit is set by now, since the case with neither returned early; that makes
    // reading unfit->text valid.
    eng::Log::Warning("settings: \"" + std::string(key) + "\" held " + (raw ? Shown(*raw) : unfit->text) +
                      " (" + mend + "), using " + std::to_string(used));
    return used;
}

SaveCtr::Step::Step() : _step(FindStore()) {}

void SaveCtr::Set(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}

void SaveCtr::Set(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void SaveCtr::Set(std::string_view key, std::string_view value) {
    Store().SetText(key, value);
}

} // namespace game
