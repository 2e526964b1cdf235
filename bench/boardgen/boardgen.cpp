/*
 * Builds synthetic boards from a seeded generator. GenerateBoard lays out a grid of cells, and
 * CellBuilder fills each cell in a fixed order: three pad pairs with tracks, an SMD pair, a
 * silkscreen frame, a label, a circle, and on even cells a zone. Every Add checks a shared object
 * budget, so the last cell may end part-way, and the outline is appended after the budget is
 * spent. GenerateProject wraps a generated board in a fresh project, and WithGroundPlane adjusts
 * its zones afterwards.
 */
#include "boardgen/boardgen.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"
#include "text/stroke_text.h"

namespace tf::boardgen {

namespace {

// splitmix64: tiny, fast and the same on every platform (unlike the std distributions).
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included. For example, Range(30, 45) can give any of 16 values.
  int Range(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
  bool Chance(int percent) { return Range(0, 99) < percent; }

 private:
  uint64_t s_;
};

constexpr int32_t kCellW = 1000;  // one component cell: 10 mm x 8 mm
constexpr int32_t kCellH = 800;
constexpr int32_t kMargin = 200;
constexpr int32_t kClearance = 40;

// Fills one cell whose top-left corner is (x0, y0) (y down is negative). Stops at `budget` objects.
class CellBuilder {
 public:
  CellBuilder(ObjectList& list, Rng& rng, size_t budget) : list_(list), rng_(rng), budget_(budget) {}

  bool Full() const { return list_.size() >= budget_; }

  // Once the budget is reached, the new object is dropped and nullptr is returned. Every kept
  // object gets the common clearance.
  TObjekt* Add(std::unique_ptr<TObjekt> o) {
    if (Full()) return nullptr;
    o->Clearance = kClearance;
    list_.push_back(std::move(o));
    return list_.back().get();
  }

  // A complete cell holds 3×3 objects for the pad pairs, 3 for the SMD pair, the frame, the text,
  // the circle, and on even cells a zone. That gives 15 or 16 objects, averaging the 15.5 used to
  // size the grid.
  void Build(float x0, float y0, int32_t group, int cellNo) {
    // Three through-hole pairs with a copper track each; about half of them autorouted.
    for (int i = 0; i < 3 && !Full(); ++i) {
      float y = y0 - 150 - 200 * i;
      uint8_t shape = uint8_t(rng_.Range(1, 9));
      float r = float(rng_.Range(30, 45));
      TObjekt* a = Add(NewPad({x0 + 150, y}, kC1, shape, r, float(rng_.Range(10, 20))));
      TObjekt* b = Add(NewPad({x0 + 650, y}, kC1, shape, r, float(rng_.Range(10, 20))));
      // If only the first pad fitted, it stays in the list unconnected and the cell ends there.
      if (!a || !b) return;
      a->Via = b->Via = 1;
      a->Option1 = b->Option1 = uint8_t(rng_.Chance(30));
      AddGroup(*a, group);
      AddGroup(*b, group);
      Connect(a, b);
      Track(a, b, rng_.Chance(50) ? kC1 : kC2, y + float(rng_.Range(-60, 60)));
    }
    // One SMD pair on the top side.
    TObjekt* s1 = Add(NewSmdPad({int32_t(x0) + 820, int32_t(y0) - 150}, 60, kC1, 90));
    TObjekt* s2 = Add(NewSmdPad({int32_t(x0) + 820, int32_t(y0) - 400}, 60, kC1, 90));
    if (!s1 || !s2) return;
    Connect(s1, s2);
    Track(s1, s2, kC1, y0 - 275);
    // Silkscreen frame of the component and its name.
    if (auto* frame = Add(NewTrack(15, kS1))) {
      for (auto [dx, dy] : {std::pair{80, -80}, {720, -80}, {720, -620}, {80, -620}, {80, -80}})
        AddPoint(*frame, {x0 + dx, y0 + dy});
      AddGroup(*frame, group);
    }
    // The text is created outside Add, so this check avoids building strokes for an object that
    // would then be dropped.
    if (Full()) return;
    auto text = NewText({x0 + 100, y0 - 780}, "R" + std::to_string(cellNo), false, false, kS1, 1, 1, 100,
                        rng_.Chance(20) ? 90 : 0);
    text->Clearance = kClearance;
    BuildTextStrokes(*text);
    Add(std::move(text));
    // A mounting circle, and on every second cell a copper zone.
    if (auto* c = Add(NewCircle({int32_t(x0) + 900, int32_t(y0) - 650}, 60, 45, rng_.Chance(80) ? kS1 : kC2))) {
      if (rng_.Chance(25)) {
        // Spokes is 0, 90, 180 or 270, and Width is always 180 more. The PCB writer reads these as
        // start and end angles, giving a half circle.
        c->Spokes = rng_.Range(0, 3) * 90;
        c->Width = c->Spokes + 180;
      }
    }
    if (cellNo % 2 == 0) {
      if (auto* z = Add(NewZone(10, kC2))) {
        for (auto [dx, dy] : {std::pair{760, -480}, {980, -480}, {980, -780}, {760, -780}})
          AddPoint(*z, {x0 + dx, y0 + dy});
        z->Option1 = uint8_t(rng_.Chance(30));
      }
    }
  }

 private:
  static void Connect(TObjekt* a, TObjekt* b) {
    a->ConnectionList.push_back(b);
    b->ConnectionList.push_back(a);
  }

  // The track runs from pad centre to pad centre with two bends at midY. The bends sit a quarter
  // and three quarters of the way across. For pads at x0+150 and x0+650, they fall at x0+275 and
  // x0+525.
  void Track(TObjekt* a, TObjekt* b, uint8_t layer, float midY) {
    auto t = NewTrack(rng_.Range(20, 40), layer);
    TFloatPoint pa = PadCentre(*a), pb = PadCentre(*b);
    AddPoint(*t, pa);
    AddPoint(*t, {pa.x + (pb.x - pa.x) * 0.25f, midY});
    AddPoint(*t, {pa.x + (pb.x - pa.x) * 0.75f, midY});
    AddPoint(*t, pb);
    if (rng_.Chance(50)) {
      t->Autorouted = 1;
      // These raw pointers refer to pads owned by the same list, so they stay valid only while
      // those objects remain in it.
      t->FromPad = a;
      t->ToPad = b;
    }
    Add(std::move(t));
  }

  ObjectList& list_;
  Rng& rng_;
  size_t budget_;
};

}  // namespace

void GenerateBoard(TPlatine& board, size_t n, uint32_t seed) {
  board.Objects.clear();
  board.Objects.reserve(n);
  // With n = 0 the board is left empty, and its size is not touched.
  if (n == 0) return;
  Rng rng(seed);
  // About 15.5 objects per cell; cells fill rows of a roughly 4:3 board.
  size_t cells = std::max<size_t>(1, (n + 15) / 16);
  // This sets the column count for a roughly 4:3 board. For n = 20,000: cells = 1,250, 1,250·4/3 ≈
  // 1,666.7, and its square root rounds up to 41 columns.
  size_t cols = std::max<size_t>(1, size_t(std::ceil(std::sqrt(double(cells) * 4.0 / 3.0))));

  // The budget is n − 1, so appending the outline makes exactly n objects.
  CellBuilder builder(board.Objects, rng, n - 1);  // the last object is the outline
  size_t c = 0;
  for (; !builder.Full(); ++c) {
    float x0 = float(kMargin + (c % cols) * kCellW);
    float y0 = -float(kMargin + (c / cols) * kCellH);
    builder.Build(x0, y0, int32_t(c + 1), int(c + 1));
  }
  // Here c counts the cells started. With 41 columns, 82 cells fill 2 rows and 83 need 3. SizeX is
  // then 41·1000 + 400 = 41,400.
  size_t rows = (std::max<size_t>(c, 1) + cols - 1) / cols;
  board.SizeX = int32_t(cols * kCellW + 2 * kMargin);
  board.SizeY = int32_t(rows * kCellH + 2 * kMargin);
  auto outline = NewTrack(20, kO);
  outline->Clearance = kClearance;
  float w = float(board.SizeX), h = float(board.SizeY);
  // The closed outline rectangle runs from (0, 0) to (w, −h), since y grows negative downwards.
  for (auto [x, y] : {std::pair{0.f, 0.f}, {w, 0.f}, {w, -h}, {0.f, -h}, {0.f, 0.f}}) AddPoint(*outline, {x, y});
  board.Objects.push_back(std::move(outline));
}

size_t WithGroundPlane(TPlatine& board) {
  board.GroundPlaneLayers[kC2 - 1] = 1;
  size_t first = 0;
  bool found = false;
  for (size_t i = 0; i < board.Objects.size(); ++i)
    if (board.Objects[i]->Kind == kZone) {
      board.Objects[i]->Clearance = 0;
      if (!found) first = i;
      found = true;
    }
  return first;
}

TProjekt GenerateProject(size_t n, uint32_t seed) {
  TProjekt p;
  NewProject(p, nullptr);
  GenerateBoard(p.boards[0].rec, n, seed);
  // Assigns only the BoardSettings part of the generated board to the project's working settings.
  p.working = static_cast<const BoardSettings&>(p.boards[0].rec);
  // The undo list is cleared and modified is reset, so the project starts with no undo steps and
  // unmodified.
  p.boards[0].undo.clear();
  p.modified = false;
  return p;
}

}  // namespace tf::boardgen
