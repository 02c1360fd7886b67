#include "tests/support/TestGame.h"

#include "tests/common/SourceTree.h"

#include <sstream>

namespace mf::test {

game::SessionOptions TestGame::Options() const {
    game::SessionOptions options;
    options.assets = SourceAssetsDir();
    options.settings = settings;
    options.seed = kSeed;
    return options;
}

void TestGame::StartSession(const game::SessionOptions& options) {
    sim.reset();
    // The first state shows this session's lines, not those of a game a test played before.
    sim = std::make_unique<::sim::Simulator>(options, eng::Log::End());
}

// Needs a live `sim`. Line numbers restart at 1 on each call; empty text executes nothing.
std::string TestGame::Do(const std::string& lines) {
    std::istringstream in(lines);
    std::ostringstream out;
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        sim->Execute(::sim::ParseLine(line, ++n), out);
    return out.str();
}

} // namespace mf::test
