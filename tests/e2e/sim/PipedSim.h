// The simulator as a separate process on a store file, the way a player's copy of the game runs:
// fed its script line by line through a pipe, killed at a moment the test chooses, and the store
// it leaves read by the next start.
#pragma once

#include "tests/e2e/sim/RunSim.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sim::test {

/// The shell command that runs the built simulator with `args`.
inline std::string SimCommand(const std::string& args) {
    const char* src = std::getenv("MOWFORGE_SOURCE_DIR");
    return (mf::test::BuildDir() / "apps/sim/mowforge-sim").string() + " --assets " + (src ? src : ".") +
           "/assets " + args;
}

/// The last line of `out` that is a JSON object (the state line).
inline nlohmann::json LastState(const std::string& out) {
    nlohmann::json last;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line.front() == '{') last = nlohmann::json::parse(line);
    return last;
}

/// The state a start on `file` finds.
inline nlohmann::json StoredState(const std::filesystem::path& file) {
    const Result r = RunSim("--save " + file.string() + " --script -", "state\n");
    EXPECT_EQ(r.status, 0) << r.out;
    return LastState(r.out);
}

/// A simulator reading its script from a pipe, so a test decides when each line arrives.
struct PipedSim {
    pid_t pid = -1;
    FILE* in = nullptr;  ///< its standard input
    FILE* out = nullptr; ///< its standard output

    explicit PipedSim(const std::string& args) {
        int toSim[2], fromSim[2];
        if (::pipe(toSim) != 0 || ::pipe(fromSim) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(toSim[0], 0);
            ::dup2(fromSim[1], 1);
            ::close(toSim[1]);
            ::close(fromSim[0]);
            const std::string command = "exec " + SimCommand(args) + " 2>/dev/null";
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toSim[0]);
        ::close(fromSim[1]);
        in = ::fdopen(toSim[1], "w");
        out = ::fdopen(fromSim[0], "r");
    }
    void Send(const std::string& lines) {
        std::fputs(lines.c_str(), in);
        std::fflush(in);
    }
    /// The next line it prints.
    std::string Line() {
        char buf[1 << 16];
        return std::fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
    }
    /// Kills it at once, as the system reclaiming a phone's app does; true when it was still running.
    bool Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::fclose(in);
        std::fclose(out);
        return WIFSIGNALED(status);
    }
};

/// A step played as the last lines of a run, unkilled and killed.
struct KilledStep {
    nlohmann::json done;              ///< the state the step ends in, unkilled
    long long micros = 0;             ///< how long it took, with the round trip of its state line
    std::vector<nlohmann::json> kept; ///< what the file kept after each kill
};

/// Plays `lines` on `file`, a fresh copy of `base` each time (at 1000 frames a second): once to
/// its end, then `rounds` times killed after a delay spread over every order of magnitude up to
/// twice the unkilled time (the step's own work takes far less than the round trip measured).
inline void KillWithinStep(const std::filesystem::path& base, const std::filesystem::path& file,
                           const std::string& lines, int rounds, std::mt19937& random, KilledStep& step) {
    namespace fs = std::filesystem;
    ::signal(SIGPIPE, SIG_IGN); // a line written to a killed simulator must not end the test
    fs::copy_file(base, file, fs::copy_options::overwrite_existing);
    {
        PipedSim sim("--fps 1000 --save " + file.string() + " --script -");
        ASSERT_GT(sim.pid, 0);
        sim.Send("state\n");
        ASSERT_FALSE(sim.Line().empty()) << "the simulator did not start";
        const auto begin = std::chrono::steady_clock::now();
        sim.Send(lines + "state\n");
        step.done = nlohmann::json::parse(sim.Line());
        step.micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin)
                .count();
        sim.Kill();
    }
    std::uniform_real_distribution<double> delay(0.0, std::log(2.0 * static_cast<double>(step.micros)));
    for (int round = 0; round < rounds; ++round) {
        fs::copy_file(base, file, fs::copy_options::overwrite_existing);
        PipedSim sim("--fps 1000 --save " + file.string() + " --script -");
        ASSERT_GT(sim.pid, 0);
        sim.Send("state\n");
        ASSERT_FALSE(sim.Line().empty()) << "the simulator did not start";
        // The step is the last line: the run waits for the next one when it is done.
        sim.Send(lines);
        std::this_thread::sleep_for(std::chrono::microseconds(std::llround(std::exp(delay(random)))));
        EXPECT_TRUE(sim.Kill()) << "killed while it ran";
        step.kept.push_back(StoredState(file));
    }
}

} // namespace sim::test
