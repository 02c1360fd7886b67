// The simulator's script reader on any text, line by line as the simulator reads a script: each
// line is a checked command or a ScriptError, never another exception, a crash or a hang; an
// error quotes the line's words cut short, so a huge token never comes back whole; a command
// that passed its checks reads back the same from its own words.
#include "apps/sim/Script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Far above any message of the reader (each quoted word is cut to 80 bytes), far below a token
// the fuzzer can make.
constexpr std::size_t kLongestMessage = 1024;

void CheckLine(const std::string& text, int line) {
    sim::Command c;
    try {
        c = sim::ParseLine(text, line);
    } catch (const sim::ScriptError& e) {
        const std::string what = e.what();
        if (what.size() > kLongestMessage) std::abort();
        if (what.rfind("line " + std::to_string(line) + ": ", 0) != 0) std::abort();
        return;
    }
    if (c.line != line) std::abort();
    if (c.name.empty()) return;
    std::string again = c.name;
    for (const std::string& a : c.args)
        again += " " + a;
    const sim::Command d = sim::ParseLine(again, line); // throws (and so crashes) if not the same
    if (d.name != c.name || d.args != c.args) std::abort();
    if (c.name == "level" || c.name == "fill-line")
        sim::PartTypeArg(c, c.name == "level" ? c.args[0] : c.args[1]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string text;
    int line = 0;
    while (std::getline(in, text))
        CheckLine(text, ++line);
    return 0;
}
