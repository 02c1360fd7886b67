// The headless simulator: the game's runtime at a fixed step, without a window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

int main(int argc, char** argv) {
    double seconds = 5.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
    }
    eng::Log::SetEchoToStderr(true);
    eng::Runtime runtime(1);
    runtime.SetFixedStep(1.0f / 60.0f);
    const auto frames = static_cast<long long>(seconds * 60.0);
    for (long long f = 0; f < frames; ++f) runtime.Frame(1.0f / 60.0f);
    std::printf("{\"frame\":%lld,\"time\":%.3f}\n", runtime.time().frameCount, runtime.time().time);
    return 0;
}
