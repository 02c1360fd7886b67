/*
 * Queues settings writes in memory and passes them to a backend in batches, keeping them when the
 * backend fails. The setters and Commit go through Write, which fills _unsaved and calls Flush
 * unless a step is open; closing the outermost step flushes instead. Reads look in _unsaved before
 * asking the backend, so callers see their own writes at once. SetFailure and a successful Flush
 * maintain the notice, and _cleared makes Write discard values until Reopen.
 */
#include "engine/settings/GuardedSettingsStore.h"

#include "engine/core/Log.h"

#include <cmath>

namespace eng {

namespace {
// Copies the value, since the original must stay in _unsaved until it is committed.
template <typename T> std::optional<T> As(const SettingValue* v) {
    if (!v) return std::nullopt;
    if (const T* t = std::get_if<T>(v)) return *t;
    return std::nullopt;
}
} // namespace

GuardedSettingsStore::GuardedSettingsStore(SettingsStore* backend, std::string openFailure)
    : _backend(backend), _openFailure(std::move(openFailure)) {
    // Without a backend there must be a reason, because Flush uses a non-empty _openFailure to
    // keep the notice up. No observer can be set yet, so this first notice has to be read through
    // Notice.
    if (!_backend && _openFailure.empty()) _openFailure = "there is no place to save to";
    if (!_openFailure.empty())
        SetFailure(_openFailure, "the settings store could not be opened; progress is kept in memory only");
}

// The pointer leads into the map and is good only until that entry is erased, as a successful
// Flush does.
const SettingValue* GuardedSettingsStore::Unsaved(std::string_view key) const {
    auto it = _unsaved.find(key);
    return it == _unsaved.end() ? nullptr : &it->second;
}

bool GuardedSettingsStore::Has(std::string_view key) const {
    if (Unsaved(key)) return true;
    return _backend && _backend->Has(key);
}

// A waiting value of another kind gives an empty result and does not fall back to the backend,
// whose older value is about to be replaced.
std::optional<std::int32_t> GuardedSettingsStore::GetInt(std::string_view key) const {
    if (const SettingValue* v = Unsaved(key)) return As<std::int32_t>(v);
    return _backend ? _backend->GetInt(key) : std::nullopt;
}

std::optional<float> GuardedSettingsStore::GetFloat(std::string_view key) const {
    if (const SettingValue* v = Unsaved(key)) return As<float>(v);
    return _backend ? _backend->GetFloat(key) : std::nullopt;
}

std::optional<std::string> GuardedSettingsStore::GetText(std::string_view key) const {
    if (const SettingValue* v = Unsaved(key)) return As<std::string>(v);
    return _backend ? _backend->GetText(key) : std::nullopt;
}

// A waiting value hides the backend's unreadable entry, because the next successful commit
// overwrites it.
std::optional<UnfitValue> GuardedSettingsStore::GetUnfit(std::string_view key) const {
    if (Unsaved(key)) return std::nullopt;
    return _backend ? _backend->GetUnfit(key) : std::nullopt;
}

void GuardedSettingsStore::SetInt(std::string_view key, std::int32_t value) {
    Write(key, value);
}

void GuardedSettingsStore::SetFloat(std::string_view key, float value) {
    // Has to be refused here: once queued, a value the backend rejects would make the commit fail
    // inside Flush, where the exception is caught, and would hold back everything waiting with it.
    if (std::isnan(value)) throw std::invalid_argument("value: NaN cannot be stored");
    Write(key, value);
}

void GuardedSettingsStore::SetText(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

// The list is checked before anything is queued. With no step open, Write would flush after each
// entry and the backend could receive the list in pieces.
void GuardedSettingsStore::Commit(const std::vector<SettingEntry>& writes) {
    RequireStorable(writes);
    SettingsStep step(this);
    for (const SettingEntry& e : writes)
        Write(e.key, e.value);
}

std::vector<SettingEntry> GuardedSettingsStore::All() const {
    std::map<std::string, SettingValue> entries;
    if (_backend)
        for (SettingEntry& e : _backend->All())
            entries.emplace(std::move(e.key), std::move(e.value));
    // Waiting values win over saved ones: with a=1 and b=2 in the backend and b=3 waiting, the
    // result is a=1, b=3.
    for (const auto& [key, value] : _unsaved)
        entries.insert_or_assign(key, value);
    std::vector<SettingEntry> out;
    out.reserve(entries.size());
    for (auto& [key, value] : entries)
        out.push_back({key, std::move(value)});
    return out;
}

// The order matters: the backend goes first, and a throw leaves both _unsaved and _cleared as they
// were.
void GuardedSettingsStore::Clear() {
    if (_backend) {
        try {
            _backend->Clear();
        } catch (const std::exception& e) {
            SetFailure("the save file cannot be written", e.what());
            throw;
        }
    }
    _unsaved.clear();
    _cleared = true;
}

void GuardedSettingsStore::ClearExcept(const std::function<bool(std::string_view key)>& keep) {
    if (_backend) {
        try {
            _backend->ClearExcept(keep);
        } catch (const std::exception& e) {
            SetFailure("the save file cannot be written", e.what());
            throw;
        }
    }
    // Waiting entries that are kept are not flushed here; they stay queued for a later Flush.
    std::erase_if(_unsaved, [&keep](const auto& entry) { return !keep(entry.first); });
    _cleared = true;
}

void GuardedSettingsStore::Reopen() {
    _cleared = false;
}

// Steps nest. Two BeginStep calls raise _depth to 2, the first EndStep lowers it to 1 and writes
// nothing, and the second reaches 0 and flushes.
void GuardedSettingsStore::BeginStep() {
    ++_depth;
}

void GuardedSettingsStore::EndStep() {
    // The test for _depth > 0 makes an unmatched EndStep do nothing, so the count cannot turn
    // negative.
    if (_depth > 0 && --_depth == 0) Flush();
}

void GuardedSettingsStore::Write(std::string_view key, SettingValue value) {
    if (_cleared) return; // the game that wrote it is over
    // A later write to the same key replaces the waiting value, so a batch carries one entry per
    // key, the newest.
    auto it = _unsaved.find(key);
    if (it == _unsaved.end())
        _unsaved.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    if (_depth == 0) Flush();
}

// Inside an open step nothing is flushed, since that would save half a step; the result then just
// reports the current state. After a failed opening the notice stays, so this returns false.
bool GuardedSettingsStore::Retry() {
    if (_depth == 0) Flush();
    return _unsaved.empty() && _notice.empty();
}

void GuardedSettingsStore::Flush() {
    if (!_backend || _unsaved.empty()) return;
    // The entries are copied, not moved, so that a failed Commit leaves _unsaved complete for the
    // next try.
    std::vector<SettingEntry> writes;
    writes.reserve(_unsaved.size());
    for (const auto& [key, value] : _unsaved)
        writes.push_back({key, value});
    try {
        _backend->Commit(writes);
    } catch (const SettingsError& e) {
        return SetFailure(e.reason(), e.what());
    } catch (const std::exception& e) {
        return SetFailure("the save file cannot be written", e.what());
    }
    // Reached only when Commit returned normally; both handlers leave the function with the queue
    // intact.
    _unsaved.clear();
    // A memory store standing in for one that could not be opened saves nothing for good.
    if (!_notice.empty() && _openFailure.empty()) {
        Log::Info("settings: saving works again; everything is saved");
        _notice.clear();
        if (_noticeObserver) _noticeObserver();
    }
}

// The notice is stored before the observer runs, so an observer that calls Notice sees the new
// text.
void GuardedSettingsStore::SetFailure(const std::string& reason, const std::string& detail) {
    const std::string notice = std::string(kNoticeHead) + ": " + reason;
    if (notice == _notice) return; // one log line per new failure, not one per retry
    _notice = notice;
    Log::Error("settings: " + detail + " (" + notice + ")");
    if (_noticeObserver) _noticeObserver();
}

} // namespace eng
