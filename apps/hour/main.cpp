// mowforge-hour: plays the scripted hour of the determinism check natively and prints its hash
// (with --text, every line that went into it first). The browser test compares the page's hash
// with this one.
//   mowforge-hour [--assets DIR] [--minutes N] [--text]
#include "apps/common/ScriptedHour.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::string assets = "assets";
    int minutes = 60;
    bool text = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--minutes" && i + 1 < argc) {
            try {
                minutes = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                minutes = -1;
            }
            if (minutes < 1 || minutes > 24 * 60) {
                std::fprintf(stderr, "mowforge-hour: --minutes takes a whole number from 1 to 1440\n");
                return 2;
            }
        } else if (a == "--text") {
            text = true;
        } else {
            std::fprintf(stderr, "usage: mowforge-hour [--assets DIR] [--minutes N] [--text]\n");
            return 2;
        }
    }
    try {
        const game::ScriptedHourRun run = game::PlayScriptedHour(assets, minutes);
        if (text) std::fputs(run.text.c_str(), stdout);
        std::printf("%s\n", run.hash.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mowforge-hour: %s\n", e.what());
        return 1;
    }
    return 0;
}
