// Every output of a layout: the Gerber layers with their option variants, the job file, the drill
// file, the milling contours with their HPGL files, the outline, and the board painted offscreen.
// Links the view module (see fuzz.sh).
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "edit/view_state.h"
#include "files/layout_file.h"
#include "model/geometry.h"
#include "output/excellon.h"
#include "output/gerber_export.h"
#include "output/hpgl.h"
#include "output/milling_contours.h"
#include "view/renderer.h"
#include "view/view_mapping.h"

namespace {

// Milling is quadratic in the edges of overlapping copper: many objects only slow the search down.
constexpr size_t kMaxMillingObjects = 200;
// Hatching, Gerber and drill outputs grow with the area of the objects; beyond 10 m a side they
// only measure the fuzzer's memory limit.
constexpr int32_t kMaxExtent = 1000000;

bool Reasonable(const tf::TPlatine& board) {
  for (const auto& o : board.Objects) {
    const tf::IntRect r = tf::BoundingRect(*o);
    if (int64_t(r.Right) - r.Left > kMaxExtent || int64_t(r.Bottom) - r.Top > kMaxExtent) return false;
  }
  return true;
}

void Exports(const tf::TPlatine& board, uint8_t pick) {
  using namespace tf;
  const GerberLayerSet enabled = GerberLayersEnabled(board.Objects);
  std::vector<GerberJobEntry> files;
  for (size_t i = 0; i < kGerberLayerCount; ++i) {
    if (!enabled[i]) continue;
    GerberExportOptions o;
    o.layer = GerberLayer(i);
    GerberLayerClick(o);
    o.mirror = pick & 1;
    o.outline = pick & 2;
    o.punch = pick & 4;
    o.mark = pick & 8;
    o.invert = pick & 16;
    o.camOrigin = pick & 32;
    o.modern = pick & 64;
    o.creationDate = "2026-01-01T00:00:00+00:00";
    if (GerberLayerText(board, o).find("M02*") == std::string::npos) std::abort();
    files.push_back({GerberFileName(o.layer, kLangEn), o.layer});
  }
  (void)GerberJobFile(board, "fuzz", files, {});

  DrillExportOptions d;
  d.unit = DrillUnit(pick % 3);
  d.side = DrillSide((pick / 3) % 3);
  d.camOrigin = pick & 32;
  (void)MakeExcellon(board, d);

  HpglOutlineOptions outline;
  outline.hpgl.mirror = HpglMirror((pick / 2) % 3);
  (void)MakeOutlineFile(board, outline);
}

// Milling works on outlines, whose cost does not grow with an object's size or distance, so it
// also runs for the large and far objects the other outputs leave to the readers' limits.
void Milling(const tf::TPlatine& board, uint8_t pick) {
  using namespace tf;
  if (board.Objects.size() > kMaxMillingObjects) return;
  HpglContourOptions h;
  h.milling.layer = (pick & 128) ? kC2 : kC1;
  h.pilotHoles = true;
  h.drills = HpglDrills((pick >> 1) % 4);
  h.hpgl.mirror = HpglMirror(pick % 3);
  const MillingResult contours = ComputeContours(board.Objects, h.milling);
  (void)MakeContourFiles(board, contours, h, kLangEn);
}

void Paint(tf::TPlatine& board) {
  using namespace tf;
  ViewState view;
  view.zoom = 0.05;
  view.clientWidth = 200;
  view.clientHeight = 150;
  view.boardWidth = board.SizeX;
  view.boardHeight = board.SizeY;
  RenderJob job;
  job.board = &board;
  job.objects = &board.Objects;
  QImage img(view.clientWidth, view.clientHeight, QImage::Format_RGB32);
  QPainter p(&img);
  PaintBoard(p, ViewDeviceMap(view), job, img.rect());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "fuzz_exports";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The first byte picks the options; the rest is the layout file.
  std::vector<uint8_t> bytes(data + 1, data + size);
  tf::TProjekt p;
  tf::NewProject(p, nullptr);
  if (!tf::ReadLayoutBytes(bytes, p, tf::ReadMode::kOpen, "fuzz.tfl").ok) return 0;
  tf::StoreBoardSettings(p);
  tf::TPlatine* board = p.Shown();
  if (!board) return 0;
  if (Reasonable(*board)) Exports(*board, data[0]);
  Milling(*board, data[0]);
  Paint(*board);
  return 0;
}
