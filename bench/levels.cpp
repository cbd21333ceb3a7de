// Reading a level: the board builder does it once per play scene, the level tools once per file.
#include "level/levelReader.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The deepest level a file can hold: all 70 rows, every cell a code, the palette from the rows.
std::string fullLevel() {
    std::string text = "MODE 0\nSIZE 11/70\nLIMIT 0/60\nCOLOR LIMIT 5\nSTARS 3000/6000/9000\nTARGET 11\n";
    for (int row = 0; row < 70; ++row) {
        for (int col = 0; col < 11; ++col) {
            if (col) text += ' ';
            text += std::to_string((row * 7 + col * 3) % 35 + 1);
        }
        text += '\n';
    }
    return text;
}

void ReadFullLevel(benchmark::State& state) {
    const std::string text = fullLevel();
    platform::Random random(1);
    for (auto _ : state) {
        LevelReadResult result = ProcessGameDataFromString(text, random);
        benchmark::DoNotOptimize(result);
        if (!result.ok) state.SkipWithError("level did not read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ReadFullLevel);

} // namespace
