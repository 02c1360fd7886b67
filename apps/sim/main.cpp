// mowforge-sim: the game headless, at a fixed step. The designer's balance tool and the driver of
// the end-to-end tests; its options, script lines and state lines are a contract (see SimUsage).
#include "apps/sim/BalanceChart.h"
#include "apps/sim/BalanceReport.h"
#include "apps/sim/Pacing.h"
#include "apps/sim/SimClock.h"
#include "apps/sim/SimOptions.h"
#include "apps/sim/Simulator.h"
#include "engine/audio/WavFileDevice.h"
#include "engine/core/FileOutput.h"
#include "engine/core/Log.h"
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/StoreFile.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

namespace {

std::atomic<bool> g_interrupted{false};

// Opens the --save file (its lock already held). A file that cannot be used leaves play in
// memory with the reason in the file's failure: the run goes on and says so, it does not stop.
void OpenStore(eng::StoreFile& file) {
    // What the store reports while it opens (a damaged file set aside) is for the person at the
    // terminal, not only for the log.
    eng::LogCapture opening;
    file.Open();
    if (!file.failure().empty()) return; // the notice says it
    for (const eng::LogLine& line : opening.Lines())
        if (line.level == eng::LogLevel::Error) std::cerr << "mowforge-sim: warning: " << line.text << '\n';
}

// Where the log goes besides the state's log field: a file, standard error, or both. Opened (and
// emptied) only once the run holds its store: a copy turned away writes nothing. Each line is
// written to the file as it comes, so a killed run keeps every line before its end; a file that
// stops taking them is said once, and the run goes on (the state's log field still has every line).
bool RouteLog(const sim::SimOptions& o, std::unique_ptr<eng::FileOutput>& file) {
    eng::Log::SetEchoToStderr(o.verbose || std::getenv("MOWFORGE_LOG") != nullptr);
    if (!o.log) return true;
    file = std::make_unique<eng::FileOutput>(*o.log);
    if (!file->ok()) {
        std::cerr << "mowforge-sim: --log: cannot write " << *o.log << '\n';
        return false;
    }
    eng::Log::SetSink([out = file.get()](const eng::LogLine& line) {
        if (!out->ok()) return;
        if (!out->Write(eng::Log::Prefix(line.level) + line.text + '\n'))
            std::cerr << "mowforge-sim: warning: --log: " << out->error() << "; no more lines go there\n";
    });
    return true;
}

// The save notice on stderr whenever it is new (the run's outcome and status do not change).
struct NoticePrinter {
    std::string printed;
    void operator()(const game::GameSession& session) {
        const std::string& notice = session.saveNotice();
        if (notice.empty() || notice == printed) return;
        std::cerr << "mowforge-sim: " << notice << '\n';
        printed = notice;
    }
};

// The designer's overrides, written in one step before play. A store that refuses them (a
// read-only file) leaves the run playing in memory with them, as any write that fails does.
void ApplyOverrides(const sim::SimOptions& o, eng::StoreFile* file, eng::SettingsStore& memory) {
    std::vector<eng::SettingEntry> writes;
    for (const auto& s : o.overrides) {
        switch (s.kind) {
        case sim::SettingOverride::Kind::Int:
            writes.push_back({s.key, std::stoi(s.value)});
            break;
        case sim::SettingOverride::Kind::Float:
            writes.push_back({s.key, std::stof(s.value)});
            break;
        case sim::SettingOverride::Kind::Text:
            writes.push_back({s.key, s.value});
            break;
        }
    }
    if (writes.empty()) return;
    try {
        (file ? file->store() : memory).Commit(writes);
    } catch (const eng::SettingsError& e) {
        if (!file) throw;
        eng::Log::Error(e.what());
        file->PlayInMemory(e.reason());
        file->store().Commit(writes);
    }
}

int RunScript(sim::Simulator& simulator, std::istream& in, bool checkFirst) {
    std::vector<sim::Command> commands;
    std::string text;
    int line = 0;
    try {
        if (checkFirst) {
            // A script file is checked whole before anything runs: nothing half-done.
            while (std::getline(in, text))
                commands.push_back(sim::ParseLine(text, ++line));
            for (const auto& c : commands)
                if (!simulator.Execute(c, std::cout)) break;
        } else {
            while (std::getline(in, text)) {
                if (!simulator.Execute(sim::ParseLine(text, ++line), std::cout)) break;
                std::cout.flush();
            }
        }
    } catch (const sim::OutputError& e) {
        std::cerr << "mowforge-sim: " << e.what() << '\n';
        return 1;
    } catch (const sim::ScriptError& e) {
        std::cerr << "mowforge-sim: " << e.what() << '\n';
        return 2;
    }
    return 0;
}

void PlayRealTime(sim::Simulator& simulator) {
    std::signal(SIGINT, [](int) { g_interrupted = true; });
    std::signal(SIGTERM, [](int) { g_interrupted = true; });
    const float fps = simulator.session().fps();
    auto next = std::chrono::steady_clock::now();
    long long frame = 0;
    while (!g_interrupted) {
        simulator.session().Frame();
        if (++frame % static_cast<long long>(fps) == 0) {
            const auto s = simulator.state().State();
            std::cout << "t=" << s.value("time", 0.0) << "s money=" << s.value("money", 0)
                      << " levels=" << s["levels"].dump() << " cut=" << s.value("tuftsCut", 0) << "/"
                      << s.value("tufts", 0) << std::endl;
        }
        next += std::chrono::microseconds(static_cast<long long>(1e6 / fps));
        std::this_thread::sleep_until(next);
    }
}

int WriteChart(const std::string& path, const std::string& svg) {
    if (const std::string failure = eng::WriteWholeFile(path, svg); !failure.empty()) {
        std::cerr << "mowforge-sim: --report: " << failure << '\n';
        return 1;
    }
    return 0;
}

// The --audio file as the run's sound device (nullptr without one); the session owns it.
eng::WavFileDevice* AttachAudio(sim::Simulator& simulator, const sim::SimOptions& o) {
    if (!o.audio) return nullptr;
    std::unique_ptr<eng::WavFileDevice> device;
    try {
        device = std::make_unique<eng::WavFileDevice>(*o.audio);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string("--audio: ") + e.what());
    }
    eng::WavFileDevice* wav = device.get();
    simulator.session().engine().audio().SetDevice(std::move(device));
    return wav;
}

// The run's status once its sound file is complete: a file that could not be written whole is
// no success.
int FinishAudio(eng::WavFileDevice* wav, int status) {
    if (!wav || wav->Close()) return status;
    std::cerr << "mowforge-sim: --audio: " << wav->error() << "; the sound file is not whole\n";
    return status == 0 ? 1 : status;
}

// Plays the run the options ask for; its exit status.
int Play(sim::Simulator& simulator, const sim::SimOptions& options) {
    if (options.stats) {
        if (const std::string drawing = simulator.DrawEveryFrame(); !drawing.empty()) {
            std::cerr << "mowforge-sim: --stats: " << drawing << '\n';
            return 1;
        }
    }

    if (options.report) {
        auto result = sim::PlayBalanceRun(simulator, *options.seconds);
        result.seed = options.seed;
        if (const int status = WriteChart(*options.report, sim::BalanceChartSvg({result}, *options.seconds)))
            return status;
        auto state = simulator.state().State();
        state["allMaxTime"] = result.allMaxTime;
        const auto line = sim::BalanceSeedLine(result);
        for (const char* field :
             {"purchases", "merges", "goalsAt", "lawnsAt", "longestPurchaseWait30Min", "longestGoalGap60Min"})
            state[field] = line[field];
        state["awayCollected"] = result.awayCollected;
        std::cout << state.dump() << '\n';
        if (options.pacing) std::cout << sim::PacingLine(sim::SummarisePacing({result})).dump() << '\n';
        return 0;
    }
    if (options.script) {
        if (*options.script == "-") return RunScript(simulator, std::cin, false);
        std::ifstream in(*options.script);
        if (!in) {
            std::cerr << "mowforge-sim: cannot read script " << *options.script << '\n';
            return 2;
        }
        return RunScript(simulator, in, true);
    }
    if (options.seconds) {
        simulator.StartScene(); // so that even --seconds 0 shows the started scene
        simulator.Run(*options.seconds);
        std::cout << simulator.state().State().dump() << '\n';
        return 0;
    }
    PlayRealTime(simulator);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    sim::SimOptions options;
    try {
        options = sim::ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "mowforge-sim: " << e.what() << "\n(mowforge-sim --help lists every option)\n";
        return 2;
    }
    if (options.help) {
        std::cout << sim::SimUsage();
        return 0;
    }
    eng::FailWritesPastTheFileSizeLimit();
    // Held until the process ends: two runs on one file would overwrite each other's progress.
    // Taken before anything is written (the log too): a copy turned away leaves no trace.
    std::unique_ptr<eng::StoreFile> file;
    if (options.save) {
        file = std::make_unique<eng::StoreFile>(*options.save);
        if (file->inUse()) {
            std::cerr << "mowforge-sim: " << file->InUseMessage() << '\n';
            return 3;
        }
    }
    std::unique_ptr<eng::FileOutput> logFile;
    if (!RouteLog(options, logFile)) return 2;
    struct SinkReset {
        ~SinkReset() { eng::Log::SetSink({}); }
    } sinkReset;
    NoticePrinter notice;
    try {
        eng::MemorySettingsStore memory;
        if (file) OpenStore(*file);
        ApplyOverrides(options, file.get(), memory);
        game::SessionOptions session;
        session.assets = options.assets;
        session.settings = file ? &file->store() : &memory;
        session.settingsFailure = file ? file->failure() : std::string();
        session.seed = options.seed;
        session.fps = options.fps;
        session.lawnArea = options.lawn;
        session.language = options.language;
        session.clockStartMs = sim::SimClockStart(session.settings, options.away);
        if (options.screen) {
            session.screenWidth = options.screen->first;
            session.screenHeight = options.screen->second;
        }
        if (options.report && options.seeds) {
            const auto results = sim::PlayBalanceSeeds(session, *options.seconds, *options.seeds);
            for (const auto& r : results)
                std::cout << sim::BalanceSeedLine(r).dump() << '\n';
            if (options.pacing) std::cout << sim::PacingLine(sim::SummarisePacing(results)).dump() << '\n';
            return WriteChart(*options.report, sim::BalanceChartSvg(results, *options.seconds));
        }
        sim::Simulator simulator(session);
        simulator.SetDesigner(options.designer);
        eng::WavFileDevice* wav = AttachAudio(simulator, options);
        notice(simulator.session());
        // A notice that comes up later is said the moment it does, not only when the run ends.
        simulator.session().store().SetNoticeObserver([&notice, &simulator] { notice(simulator.session()); });
        // Whatever way the run ends below, a notice that came up meanwhile is printed.
        struct AtEnd {
            NoticePrinter& print;
            sim::Simulator& simulator;
            ~AtEnd() { print(simulator.session()); }
        } atEnd{notice, simulator};
        const int status = Play(simulator, options);
        simulator.session().EndPlay(); // the time of last play, for the next run's --away
        return FinishAudio(wav, status);
    } catch (const std::exception& e) {
        std::cerr << "mowforge-sim: " << e.what() << '\n';
        return 1;
    }
}
