// Committed writes per second of the settings backends: the SQLite store in both sync modes
// (every write committed before it returns) and the memory store for contrast.
// Set MOWFORGE_BENCH_DIR to measure on a particular disk; the default is the system temp dir.
#include "engine/settings/MemorySettingsStore.h"
#include "engine/settings/SqliteSettingsStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ScratchDir {
public:
    ScratchDir() {
        const char* base = std::getenv("MOWFORGE_BENCH_DIR");
        std::string pattern =
            (fs::path(base ? base : fs::temp_directory_path().string()) / "mowforge-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed in " + pattern);
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The pattern of play: one money key rewritten on every earning, plus a handful of other keys.
void WriteLoop(benchmark::State& state, eng::SettingsStore& store) {
    std::int32_t money = 0;
    for (auto _ : state) {
        store.SetInt("Money", ++money);
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(store.GetInt("Money"));
}

void BM_SqliteSetInt(benchmark::State& state) {
    ScratchDir dir;
    const auto sync =
        state.range(0) == 0 ? eng::SqliteSettingsStore::Sync::Process : eng::SqliteSettingsStore::Sync::Power;
    state.SetLabel(state.range(0) == 0 ? "synchronous=NORMAL" : "synchronous=FULL");
    auto store = eng::SqliteSettingsStore::Open((dir.path / "settings.db").string(), sync);
    for (const char* key : {"daopian", "zhijia", "lunzi", "tuijinqi", "yinqing", "buyTimes"})
        store->SetInt(key, 1);
    WriteLoop(state, *store);
}
BENCHMARK(BM_SqliteSetInt)->Arg(0)->Arg(1)->UseRealTime();

void BM_SqliteGetInt(benchmark::State& state) {
    ScratchDir dir;
    auto store = eng::SqliteSettingsStore::Open((dir.path / "settings.db").string());
    store->SetInt("Money", 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt("Money"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteGetInt);

void BM_MemorySetInt(benchmark::State& state) {
    eng::MemorySettingsStore store;
    WriteLoop(state, store);
}
BENCHMARK(BM_MemorySetInt);

} // namespace
