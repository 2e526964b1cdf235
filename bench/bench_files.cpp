// Reading and writing a 100,000-object layout file, beside plainly reading the same file into
// memory (what `cat` does) in the same run, so the ratio is comparable across machines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "boardgen/boardgen.h"
#include "files/file_io.h"
#include "files/layout_file.h"

namespace {

constexpr size_t kObjects = 100000;

const std::string& BenchFile() {
  static const std::string path = [] {
    auto p = (std::filesystem::temp_directory_path() / "tf_bench_files.tfl").string();
    tf::TProjekt project = tf::boardgen::GenerateProject(kObjects, 1);
    if (!tf::WriteLayout(project, p, true).ok) std::abort();
    return p;
  }();
  return path;
}

void BM_CatFile(benchmark::State& state) {
  const std::string& path = BenchFile();
  std::vector<uint8_t> buf(std::filesystem::file_size(path));
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    size_t n = std::fread(buf.data(), 1, buf.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(n);
  }
  state.counters["bytes"] = double(buf.size());
}
BENCHMARK(BM_CatFile)->Unit(benchmark::kMillisecond);

void BM_ReadLayout(benchmark::State& state) {
  const std::string& path = BenchFile();
  for (auto _ : state) {
    tf::TProjekt p;
    tf::LayoutReadResult res = tf::ReadLayout(path, p, tf::ReadMode::kOpen);
    if (!res.ok) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(p.boards.data());
  }
}
BENCHMARK(BM_ReadLayout)->Unit(benchmark::kMillisecond);

// The normal save: objects outside the board, validation, group renumbering, the bytes, the
// temporary file synced to disk and renamed over the target.
void BM_WriteLayout(benchmark::State& state) {
  const std::string& source = BenchFile();
  tf::TProjekt p;
  if (!tf::ReadLayout(source, p, tf::ReadMode::kOpen).ok) std::abort();
  std::string out = source + ".out.tfl";
  for (auto _ : state) {
    if (!tf::WriteLayout(p, out, false).ok) state.SkipWithError("write failed");
  }
  std::filesystem::remove(out);
}
BENCHMARK(BM_WriteLayout)->Unit(benchmark::kMillisecond);

// The same bytes without the file system.
void BM_SerializeLayout(benchmark::State& state) {
  tf::TProjekt p;
  if (!tf::ReadLayout(BenchFile(), p, tf::ReadMode::kOpen).ok) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(tf::SerializeLayout(p).size());
}
BENCHMARK(BM_SerializeLayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
