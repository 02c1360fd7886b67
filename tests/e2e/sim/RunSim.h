// The simulator's executable run with the designer's assets, as the command-line tests use it.
#pragma once

#include "tests/common/RunProgram.h"

#include <cstdlib>
#include <string>

namespace sim::test {

using Result = mf::test::ProgramResult;

/// The shell command that runs the simulator with `args` (a shell-quoted text).
inline std::string SimCommandLine(const std::string& args) {
    const char* src = std::getenv("MOWFORGE_SOURCE_DIR");
    // The build names the program: the shipped one, or its checked copy in the sanitizer build.
    return std::string(MOWFORGE_SIM_PROGRAM) + " --assets " + (src ? src : ".") + "/assets " + args;
}

/// Runs the simulator with `args` and `input` on its standard input.
inline Result RunSim(const std::string& args, const std::string& input = "") {
    return mf::test::RunProgram(SimCommandLine(args), input);
}

} // namespace sim::test
