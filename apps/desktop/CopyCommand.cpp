/*
 * Saves the progress in a store file as a copy, or loads a copy into it, from the command line.
 * RunCopyCommand() turns away a store in use, routes log lines to the terminal, opens the store
 * and hands over to Export() or Import(). The exit status is 0 when done, 1 when a file or the
 * store cannot be used or an exception ends the work, 2 when the copy is refused and 3 when the
 * store is in use.
 */
#include "apps/desktop/CopyCommand.h"

#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/settings/StoreFile.h"
#include "game/data/ProgressCopy.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace desktop {

namespace {

// The file's first bytes, one more than a copy may hold (so that a larger file is refused as
// such without reading it all); false when it cannot be read.
bool ReadCopyFile(const std::string& file, std::string& text) {
    std::error_code ec;
    // On some platforms a directory opens as a stream without an error, so it is turned away
    // first.
    if (std::filesystem::is_directory(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    text.resize(game::kMaxCopyBytes + 1);
    // A file shorter than the buffer sets the end and fail bits but not the bad bit, so only bad()
    // means a read error. A 10-byte file is then cut to 10 by gcount().
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) return false;
    text.resize(static_cast<size_t>(in.gcount()));
    return true;
}

int Export(eng::SettingsStore& store, const std::string& file, const std::string& storePath) {
    // Written beside the file and then put in its place: an old copy is never left half replaced.
    const std::string part = file + ".part";
    eng::FileOutput out(part);
    out.Write(game::CopyFileText(game::TakeCopy(store)) + "\n");
    std::error_code ec;
    // Close() comes before the rename, so a failed write is noticed while the old copy is still in
    // place.
    if (!out.Close()) {
        std::fprintf(stderr, "mowforge: no copy saved: %s\n", out.error().c_str());
        std::filesystem::remove(part, ec);
        return 1;
    }
    // The part file lies in the same directory as the target, so the rename does not have to cross
    // file systems.
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::fprintf(stderr, "mowforge: no copy saved: cannot write %s (%s)\n", file.c_str(),
                     ec.message().c_str());
        std::filesystem::remove(part, ec);
        return 1;
    }
    std::printf("mowforge: the progress in %s is saved to %s\n", storePath.c_str(), file.c_str());
    return 0;
}

int Import(eng::SettingsStore& store, const std::string& file, const std::string& storePath) {
    std::string text;
    if (!ReadCopyFile(file, text)) {
        std::fprintf(stderr, "mowforge: cannot read %s; the progress in %s is unchanged\n", file.c_str(),
                     storePath.c_str());
        return 1;
    }
    game::ProgressCopy copy;
    // The copy is read completely before LoadCopy() touches the store, so a refused one leaves the
    // progress as it was.
    try {
        copy = game::ReadCopy(text);
    } catch (const game::CopyRefused& e) {
        std::fprintf(stderr, "mowforge: %s was not loaded: %s; the progress in %s is unchanged\n",
                     file.c_str(), e.what(), storePath.c_str());
        return 2;
    }
    game::LoadCopy(store, copy, eng::SystemWallClock().NowMs());
    std::printf("mowforge: the progress in %s is now the copy in %s\n", storePath.c_str(), file.c_str());
    return 0;
}

} // namespace

int RunCopyCommand(CopyDirection direction, const std::string& file, const std::string& storePath) {
    eng::StoreFile store(storePath);
    // Checked before the log sink is set and the store opened, so this early return has nothing to
    // undo.
    if (store.inUse()) {
        std::fprintf(stderr, "mowforge: %s\n", store.InUseMessage().c_str());
        return 3;
    }
    // No window and no log file here: the store's warnings and errors show on the terminal.
    eng::Log::SetSink([](const eng::LogLine& line) {
        if (line.level != eng::LogLevel::Info)
            std::fprintf(stderr, "mowforge: %s%s\n", eng::Log::Prefix(line.level), line.text.c_str());
    });
    // The sink must be in place by now, or warnings from opening would not reach the terminal.
    store.Open();
    // Stays 1 when the store cannot be used or an exception cuts the command short.
    int status = 1;
    if (!store.failure().empty()) {
        std::fprintf(stderr, "mowforge: cannot use the store %s: %s\n", storePath.c_str(),
                     store.failure().c_str());
    } else {
        try {
            status = direction == CopyDirection::Export ? Export(store.store(), file, storePath)
                                                        : Import(store.store(), file, storePath);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "mowforge: the progress in %s is unchanged: %s\n", storePath.c_str(),
                         e.what());
        }
    }
    // The log is shared by the whole process, so the sink is taken out again on success and on a
    // reported failure alike.
    eng::Log::SetSink({});
    return status;
}

} // namespace desktop
