// Picture export of a generated 20,000-object board at 600 dpi: rendering plus each encoder,
// written to a file in the temporary folder as the export command does.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <filesystem>

#include "boardgen/boardgen.h"
#include "view/image_export.h"

namespace {

// The render job holds pointers to this Scene's own board and object list, so a copied Scene would
// still point at the original's board.
struct Scene {
  tf::TPlatine board;
  tf::RenderJob job;
  explicit Scene(size_t n) {
    tf::boardgen::GenerateBoard(board, n, 1);
    job.board = &board;
    job.objects = &board.Objects;
  }
};

// This is the shared body of the export benchmarks: each iteration renders and encodes at 600 dpi
// into the same temporary file, whose size is reported from the last write and which is deleted
// afterwards.
void Export(benchmark::State& state, tf::ImageFormat format, bool blackWhite, const char* extension) {
  Scene s(size_t(state.range(0)));
  tf::ImageExportOptions o;
  o.dpi = 600;
  o.format = format;
  o.blackWhite = blackWhite;
  const std::string path = (std::filesystem::temp_directory_path() / (std::string("tf_bench_image.") + extension)).string();
  for (auto _ : state) {
    const tf::ExportResult r = tf::ExportBoardImage(s.job, o, path);
    // The message id serves as the error text when an export fails.
    if (!r.ok) state.SkipWithError(r.message.id.c_str());
  }
  // The pixel size is computed from the board size and dpi alone, so megapixels comes out the same
  // for every format.
  const tf::PixelSize px = tf::ExportPixelSize(s.board.SizeX, s.board.SizeY, o.dpi);
  state.counters["megapixels"] = px.width * double(px.height) / 1e6;
  state.counters["file_kB"] = double(std::filesystem::file_size(path)) / 1024;
  std::filesystem::remove(path);
}

// This renders alone at the same 600 dpi, with no encoder and no file.
void BM_RenderOnly(benchmark::State& state) {
  Scene s(size_t(state.range(0)));
  tf::ImageExportOptions o;
  o.dpi = 600;
  for (auto _ : state) benchmark::DoNotOptimize(tf::RenderBoardImage(s.job, o));
}
BENCHMARK(BM_RenderOnly)->Arg(20'000)->Unit(benchmark::kMillisecond);

void BM_ExportBmp(benchmark::State& state) { Export(state, tf::ImageFormat::Bmp, false, "bmp"); }
// This run differs from the plain BMP run only in the black-and-white flag, and both write to the
// same .bmp path.
void BM_ExportBmpBlackWhite(benchmark::State& state) { Export(state, tf::ImageFormat::Bmp, true, "bmp"); }
void BM_ExportPng(benchmark::State& state) { Export(state, tf::ImageFormat::Png, false, "png"); }
void BM_ExportGif(benchmark::State& state) { Export(state, tf::ImageFormat::Gif, false, "gif"); }
void BM_ExportJpeg(benchmark::State& state) { Export(state, tf::ImageFormat::Jpeg, false, "jpg"); }
void BM_ExportSvg(benchmark::State& state) { Export(state, tf::ImageFormat::Svg, false, "svg"); }
BENCHMARK(BM_ExportBmp)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBmpBlackWhite)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportGif)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportJpeg)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSvg)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace
