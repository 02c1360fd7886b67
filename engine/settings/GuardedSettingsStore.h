// The store a running game writes to: it stands in front of the device's store (or of nothing,
// when that could not be opened) so that a failing disk never stops play. A step's writes are
// gathered and committed together; a commit that fails is kept in memory, whole, and tried again
// with the next commit or `Retry`, so the device's store only ever holds whole steps and catches
// up as soon as it can. While anything is not saved, `Notice` says so in plain words.
#pragma once

#include "engine/settings/SettingsStore.h"

#include <functional>
#include <map>

namespace eng {

class GuardedSettingsStore final : public SettingsStore {
public:
    /// The words every notice starts with.
    static constexpr const char* kNoticeHead = "Progress is not being saved";

    /// In front of `backend` (not owned; it must outlive this store). A non-empty `openFailure`
    /// says why the device's store could not be opened: `backend` is then a memory store standing
    /// in for it (or null: everything stays here), and the notice stays for the whole run.
    explicit GuardedSettingsStore(SettingsStore* backend, std::string openFailure = {});

    // Reads see the values not yet saved first. A backend that fails to read throws, as before.
    bool Has(std::string_view key) const override;
    std::optional<std::int32_t> GetInt(std::string_view key) const override;
    std::optional<float> GetFloat(std::string_view key) const override;
    std::optional<std::string> GetText(std::string_view key) const override;
    std::optional<UnfitValue> GetUnfit(std::string_view key) const override;

    // Writes never throw for a failing backend (only std::invalid_argument for NaN).
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetText(std::string_view key, std::string_view value) override;

    std::vector<SettingEntry> All() const override;
    /// Clears the backend, then what waits here; when the backend refuses, both stay and the
    /// failure is thrown (and noticed), so a reset is never half done. A clear ends the game
    /// that asked for it: its writes after the clear (a part landing later in the same frame,
    /// its objects going) are dropped until `Reopen`, so none outlives the reset.
    void Clear() override;
    /// The same for every entry `keep` does not accept: the kept ones stay in the backend and
    /// here (waiting ones are saved with the next try); the writes after it are dropped.
    void ClearExcept(const std::function<bool(std::string_view key)>& keep) override;
    /// Ends the game's writes as a clear does, without clearing: a game that replaced the whole
    /// store (a copy of the progress loaded) drops its later writes until `Reopen`.
    void DropWritesUntilReopen() { _cleared = true; }
    /// Takes writes again after a clear: the game that starts afresh.
    void Reopen();
    void Commit(const std::vector<SettingEntry>& writes) override;

    void BeginStep() override;
    void EndStep() override;

    /// Tries to save what is waiting; true when nothing is left unsaved.
    bool Retry();
    /// "Progress is not being saved: <reason>" while something is not saved, else empty.
    const std::string& Notice() const { return _notice; }
    /// Whether writes wait in memory.
    bool HasUnsaved() const { return !_unsaved.empty(); }
    /// Called whenever `Notice` changes (comes up, changes its reason or goes), e.g. to say it on a
    /// terminal at once; empty: nobody.
    void SetNoticeObserver(std::function<void()> observer) { _noticeObserver = std::move(observer); }

private:
    void Write(std::string_view key, SettingValue value);
    void Flush();
    void SetFailure(const std::string& reason, const std::string& detail);
    const SettingValue* Unsaved(std::string_view key) const;

    SettingsStore* _backend;
    std::string _openFailure;
    /// Written here, not yet in the backend: whole steps only, oldest values overwritten by newer.
    std::map<std::string, SettingValue, std::less<>> _unsaved;
    int _depth = 0;
    bool _cleared = false; ///< cleared, and no new game has started yet
    std::string _notice;
    std::function<void()> _noticeObserver;
};

} // namespace eng
