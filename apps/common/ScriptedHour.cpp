#include "apps/common/ScriptedHour.h"

#include "apps/common/GameSession.h"
#include "apps/common/Gestures.h"
#include "apps/common/StateWriter.h"
#include "engine/settings/MemorySettingsStore.h"

#include <cstdio>
#include <utility>

namespace game {

namespace {

constexpr float kFps = 60.0f;
constexpr int kFramesPerMinute = 60 * 60;
// Each minute's drags: merges of neighbours, their results onto the mower, and a part thrown
// away, so the grid keeps room for the purchases.
constexpr std::pair<const char*, const char*> kDrags[] = {
    {"0", "1"}, {"2", "3"}, {"1", "lawn"}, {"3", "lawn"}, {"4", "trash"},
};

void DragIfShown(Gestures& gestures, const char* from, const char* to) {
    const TargetPoint a = gestures.Locate(from);
    const TargetPoint b = gestures.Locate(to);
    if (a.point && b.point) gestures.Drag(*a.point, *b.point);
}

} // namespace

std::string Fnv1aHex(const std::string& text) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

ScriptedHourRun PlayScriptedHour(const std::filesystem::path& assets, int minutes) {
    eng::MemorySettingsStore store;
    SessionOptions options;
    options.assets = assets;
    options.settings = &store;
    options.seed = kScriptedHourSeed;
    options.fps = kFps;
    GameSession session(options);
    Gestures gestures(session);
    StateWriter state(session);
    session.runtime().scene().RunStarts(); // the scene is up before the first touch
    session.ThrowIfBroken();

    ScriptedHourRun run;
    for (int minute = 0; minute < minutes; ++minute) {
        const long long start = session.runtime().time().frameCount;
        if (const auto lawn = gestures.ScreenPointOf("lawn")) gestures.Tap(*lawn);
        for (int i = 0; i < 3; ++i)
            if (const auto buy = gestures.ScreenPointOf("buy")) gestures.Tap(*buy);
        for (const auto& [from, to] : kDrags)
            DragIfShown(gestures, from, to);
        while (session.runtime().time().frameCount - start < kFramesPerMinute)
            session.Frame();
        nlohmann::json line = state.State();
        // The log is the process's: it may hold lines of an earlier run, and the state tells
        // what its lines tell.
        line.erase("log");
        run.text += line.dump() + '\n';
    }
    run.text += state.Settings().dump() + '\n';
    run.hash = Fnv1aHex(run.text);
    return run;
}

} // namespace game
