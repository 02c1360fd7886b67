/*
 * Turns the lock result obtained at construction into a store to play on. A held lock leads to the
 * SQLite file; a path that is no file gives an empty memory store, and a failed lock or open gives
 * a memory copy of the file. Open must run before store(), which dereferences a pointer that is
 * null until then. PlayInMemory replaces the store, so references taken earlier dangle.
 */
#include "engine/settings/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SqliteSettingsStore.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace eng {

namespace fs = std::filesystem;

// The lock reads the member, as the argument is already moved from; _path must stay declared
// before _lock.
StoreFile::StoreFile(std::string path) : _path(std::move(path)), _lock(_path) {}

// Members die in reverse order, so the store closes before the lock drops.
StoreFile::~StoreFile() = default;

std::string StoreFile::UnlockableReason() const {
    const fs::path folder = fs::path(_lock.realPath()).parent_path();
    std::error_code ec;
    const std::string why = std::strerror(_lock.errorNumber());
    // StoreLock ignores a failure to create the folder, so it is recognised here.
    if (!fs::is_directory(folder, ec))
        return "the save folder " + folder.string() + " cannot be made (" + why + ")";
    return "the save file cannot be locked against a second copy (" + _lock.error() + ")";
}

void StoreFile::Open() {
    switch (_lock.result()) {
    case StoreLock::Result::NotAFile: {
        std::error_code ec;
        _failure = fs::is_directory(_lock.realPath(), ec)
                       ? "the save path " + _path + " is a folder, not a file"
                       : "the save path " + _path + " is not a file (a device, a pipe or a socket)";
        Log::Error("settings store " + _path + ": " + _failure);
        _store = std::make_unique<MemorySettingsStore>();
        return;
    }
    case StoreLock::Result::Unavailable:
        // Without the lock a second copy could be writing too: read what is there, write nothing.
        _failure = UnlockableReason();
        Log::Error("settings store " + _path + ": " + _failure + "; playing from a copy in memory");
        _store = SqliteSettingsStore::ReadCopy(_lock.realPath());
        return;
    case StoreLock::Result::InUse:
        throw std::logic_error("settings store " + _path + ": opened while another copy holds it");
    case StoreLock::Result::Held:
        break;
    }
    try {
        _store = SqliteSettingsStore::Open(_path);
    } catch (const SettingsError& e) {
        Log::Error(e.what());
        _failure = e.reason();
        _store = SqliteSettingsStore::ReadCopy(_lock.realPath());
    }
}

void StoreFile::PlayInMemory(const std::string& reason) {
    _store.reset(); // closed first: the copy reads what the file holds, every commit in it
    _failure = reason;
    _store = SqliteSettingsStore::ReadCopy(_lock.realPath());
}

} // namespace eng
