/*
 * Builds the JSON snapshot of a run and the dump of its stored settings. State() collects the
 * run's central objects, hands them to the field writers in list order, then adds the reset count
 * and the log lines since the previous call. Each call moves the log cursor on, so asking twice
 * does not show the same lines twice; Settings() leaves the writer as it was.
 */
#include "apps/common/StateWriter.h"

#include "apps/common/GameSession.h"
#include "apps/common/StateFields.h"
#include "engine/core/Log.h"
#include "game/data/DataManager.h"
#include "game/run/GameManager.h"
#include "game/run/GrassManager.h"
#include "game/run/PlayerCtr.h"

#include <unordered_map>
#include <utility>

namespace game {

namespace {

using nlohmann::json;

// Each distinct line once, in the order of its first appearance; a repeated one ends in " (xN)".
json CountedLines(const std::vector<eng::LogLine>& lines) {
    std::vector<std::pair<std::string, int>> counted;
    std::unordered_map<std::string, size_t> index;
    for (const eng::LogLine& l : lines) {
        std::string text = eng::Log::Prefix(l.level) + l.text;
        // For the lines A, B, A the index holds A at 0 and B at 1; the third line finds 0 and
        // raises that count, giving "A (x2)", "B".
        auto [it, fresh] = index.try_emplace(text, counted.size());
        if (fresh) {
            counted.emplace_back(std::move(text), 1);
        } else {
            ++counted[it->second].second;
        }
    }
    json log = json::array();
    for (const auto& [text, n] : counted)
        log.push_back(n == 1 ? text : text + " (x" + std::to_string(n) + ")");
    return log;
}

} // namespace

// The reset callback captures `this`, so the writer has to stay at one address.
StateWriter::StateWriter(GameSession& session, eng::Log::Cursor logFrom)
    : _session(session), _resetCount(session, [this] { ++_resets; }), _logRead(logFrom) {}

json StateWriter::State() {
    const StateSources from{_session,
                            _session.runtime(),
                            *DataManager::Instance(),
                            GameManager::Instance(),
                            PlayerCtr::Instance(),
                            GrassManager::Instance(),
                            _renderStats};
    json s;
    for (StateFieldWriter write : kStateFieldWriters)
        write(from, s);
    // The log is read after the writers ran, so a line they log appears in this same state.
    s["resets"] = _resets;
    // The lines since the last state, read through this writer's own place in the log.
    s["log"] = CountedLines(eng::Log::LinesSince(_logRead));
    _logRead = eng::Log::End();
    return s;
}

json StateWriter::Settings() const {
    json out = json::object();
    const auto* store = _session.runtime().Service<eng::SettingsStore>();
    if (!store) return out;
    for (const eng::SettingEntry& e : store->All()) {
        std::visit([&](const auto& v) { out[e.key] = v; }, e.value);
    }
    return out;
}

} // namespace game
