// The store file a copy of the game plays on. Its lock is taken first, before the copy writes
// anything anywhere (its log included); a copy that finds the store in use by another copy must
// stop there. Then it is opened: a store that cannot be locked or written leaves play in memory,
// from what the file holds where it can be read, with the reason, and the file is never written.
#pragma once

#include "engine/settings/SettingsStore.h"
#include "engine/settings/StoreLock.h"

#include <memory>
#include <string>

namespace eng {

class StoreFile {
public:
    /// Takes the lock of the store at `path`; nothing is opened or written yet.
    explicit StoreFile(std::string path);
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    /// Another copy of the game holds the store: this one must not play on it.
    bool inUse() const { return _lock.result() == StoreLock::Result::InUse; }
    /// "<path> is in use by another copy of mowforge".
    std::string InUseMessage() const { return StoreLock::InUseMessage(_path); }

    /// Opens the store (once, after the logs are set up; not when `inUse`). What goes wrong is
    /// logged as an error and said in plain words by `failure`.
    void Open();
    /// The store to play on: the file, or the memory that stands in for it.
    SettingsStore& store() { return *_store; }
    /// Why play is in memory, in plain words for the player; empty while the file is used.
    const std::string& failure() const { return _failure; }
    /// A write that must come before play (a designer's override) was refused for `reason`: from
    /// now on play is in memory, from what the file holds.
    void PlayInMemory(const std::string& reason);

private:
    std::string UnlockableReason() const;

    std::string _path;
    StoreLock _lock;
    std::unique_ptr<SettingsStore> _store;
    std::string _failure;
};

} // namespace eng
