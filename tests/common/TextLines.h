// A text cut into its lines, for tests that compare outputs or files line by line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace mf::test {

/// The lines of `text`, without their line breaks.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace mf::test
