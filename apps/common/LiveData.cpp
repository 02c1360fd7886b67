#include "apps/common/LiveData.h"

#include "engine/core/Log.h"
#include "engine/settings/MemorySettingsStore.h"
#include "game/data/GameConfig.h"

#include <exception>
#include <vector>

namespace game {

LiveData::LiveData(GameSession& session) : _session(session) {}

std::string LiveData::Poll() {
    eng::AssetStore& assets = _session.engine().assets();
    std::vector<std::filesystem::path> changed;
    for (const std::filesystem::path& p : _watch.Changed(assets.FilesRead()))
        if (assets.ChangedSinceRead(p)) changed.push_back(p);
    if (changed.empty()) return "";

    const std::filesystem::path config = assets.PathOf("", GameConfig::kClassName);
    std::string files;
    bool configOnly = true;
    for (const std::filesystem::path& p : changed) {
        files += (files.empty() ? "" : ", ") + p.lexically_relative(assets.root()).string();
        configOnly = configOnly && p == config;
    }
    try {
        const std::string line = configOnly ? ReloadConfig() : RestartScene(files);
        eng::Log::Info(line);
        return line;
    } catch (const std::exception& e) {
        const std::string what = std::string("live data: not loaded (running data kept): ") + e.what();
        eng::Log::Error(what);
        // On screen the files are named within the assets folder, so the reason fits the line.
        std::string line = what;
        const std::string root = (assets.root() / "").string();
        for (std::size_t at = line.find(root); at != std::string::npos; at = line.find(root, at))
            line.erase(at, root.size());
        return line;
    }
}

std::string LiveData::ReloadConfig() {
    std::shared_ptr<GameConfig> fresh = GameConfig::ReadAgain();
    // The texture turn is the run's own, not the file's.
    if (const GameConfig* running = GameConfig::FindLoaded())
        fresh->grassConfig.texIndex = running->grassConfig.texIndex;
    GameConfig::Provide(std::move(fresh));
    return "live data: GameConfig.json read again; tuning values apply from their next use";
}

std::string LiveData::RestartScene(const std::string& files) {
    auto bytes = std::make_unique<eng::AssetFileCache>();
    {
        // The whole game loaded on the side, from files read once into `bytes`: a file that does
        // not load stops here, before anything of the running game is touched.
        eng::MemorySettingsStore scratch;
        SessionOptions trial = _session.options();
        trial.settings = &scratch;
        trial.settingsFailure.clear();
        trial.vibrator = nullptr;
        trial.systemClock = false;
        trial.assetFiles = bytes.get();
        GameSession side(trial);
    }
    _session.SetAssetFiles(bytes.get());
    _session.Restart();
    _files = std::move(bytes); // the cache of the scene before is no longer read
    return "live data: " + files + " read again; the scene started again on the same store";
}

} // namespace game
