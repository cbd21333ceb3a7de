// The store's write path: a frame that writes a burst of keys, then the one commit at its end.
#include "platform/store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TempStore {
    std::filesystem::path dir;
    TempStore() {
        char name[] = "/tmp/bubbles-bench-store-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        dir = name;
    }
    ~TempStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string path() const { return (dir / "store.db").string(); }
};

void ThousandWritesOneFlush(benchmark::State& state) {
    TempStore temp;
    platform::Store store(temp.path());
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("Level" + std::to_string(i) + "Score");
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 1000; ++i) store.setInt(keys[i], round * 1000 + i);
        store.flush();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(ThousandWritesOneFlush)->Unit(benchmark::kMillisecond);

// One small write and its commit: what a frame that saves one value costs (a full sync each time).
void OneWriteOneFlush(benchmark::State& state) {
    TempStore temp;
    platform::Store store(temp.path());
    int value = 0;
    for (auto _ : state) {
        store.setInt("Gems", ++value);
        store.flush();
    }
}
BENCHMARK(OneWriteOneFlush)->Unit(benchmark::kMicrosecond);

void Read(benchmark::State& state) {
    platform::Store store(":memory:");
    store.setFloat("RestLifeTimer", 450);
    for (auto _ : state) benchmark::DoNotOptimize(store.getFloat("RestLifeTimer"));
}
BENCHMARK(Read);

} // namespace
