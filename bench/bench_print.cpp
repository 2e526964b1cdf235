// Printing a generated board: the whole PDF file (rendered in memory, written atomically) and one
// repaint of the print dialog's preview. The job only points at the board; it is never copied.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "boardgen/boardgen.h"
#include "view/print_render.h"

namespace {

struct Scene {
  tf::TPlatine board;
  tf::PrintJob job;
  explicit Scene(size_t n) {
    tf::boardgen::GenerateBoard(board, n, 1);
    job.board = &board;
    job.objects = &board.Objects;
    job.options.drillPlan = true;
    job.options.soldermask1 = true;
  }
};

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void BM_PrintPdf(benchmark::State& state) {
  Scene s(size_t(state.range(0)));
  const std::string path = (std::filesystem::temp_directory_path() / "traceforge-bench-print.pdf").string();
  tf::PrintPdfRequest r;
  r.path = path;
  r.layout =
      QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  r.title = tf::PrintTitle("bench.tfl");
  r.info = "bench.tfl [Board 1]";
  for (auto _ : state) {
    const tf::PrintResult res = tf::WritePrintPdf(s.job, r);
    if (!res.ok) state.SkipWithError("the PDF could not be written");
  }
  state.counters["pdf_MB"] = double(std::filesystem::file_size(path)) / 1e6;
  state.counters["peak_rss_MB"] = PeakRssMb();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(path);
}
BENCHMARK(BM_PrintPdf)->Arg(20'000)->Unit(benchmark::kMillisecond);

void BM_PrintPreview(benchmark::State& state) {
  Scene s(size_t(state.range(0)));
  QImage img(600, 850, QImage::Format_RGB32);
  // A4 at 600 dpi shown 600 pixels wide.
  const double zoom = 600.0 / (210 / 25.4 * 600);
  for (auto _ : state) {
    img.fill(Qt::white);
    QPainter p(&img);
    tf::RenderPrintCopies(p, s.job, 600, 600, {}, zoom, zoom, img.rect());
  }
  state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_PrintPreview)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace
