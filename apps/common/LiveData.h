// The designer's files read again while the designer's view runs: a saved change to the
// configuration, a scene, a template or a material is noticed at the next look (once a frame).
// Tuning values apply in place; any other file starts the scene again on the same store. A file
// that does not load leaves the running data as it was and says why. Play itself never makes
// one: it keeps the data it started with for the whole run.
#pragma once

#include "apps/common/GameSession.h"
#include "engine/assets/AssetFileCache.h"
#include "engine/assets/FileWatch.h"

#include <memory>
#include <string>

namespace game {

class LiveData {
public:
    /// Watches the files `session` read (it outlives this); a file changed before now counts at
    /// the first look.
    explicit LiveData(GameSession& session);

    /// Looks at the files the game read. When some hold other bytes than it read: the
    /// configuration alone is taken in place of the running one (values apply from their next
    /// use; the grass texture keeps its turn); anything else is loaded in full on the side first
    /// and, when that works, the scene starts again from those very bytes on the same store.
    /// What happened, as one line for the screen (files named within the assets folder; logged
    /// too, an error as an error with the files' whole paths), or "" when nothing changed. A file
    /// that does not load is tried again once it is saved again.
    std::string Poll();

private:
    std::string ReloadConfig();
    std::string RestartScene(const std::string& files);

    GameSession& _session;
    eng::FileWatch _watch;
    /// The bytes the restarted scene plays with; kept while its store reads through it.
    std::unique_ptr<eng::AssetFileCache> _files;
};

} // namespace game
