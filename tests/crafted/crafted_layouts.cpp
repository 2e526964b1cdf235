/*
 * Builds the stress layouts named in CraftedFamilies: CraftedProject starts a new project, empties
 * its first board and sets it to 10000 by 10000, lets one builder per family add n objects through
 * Add, then copies the board settings into the working settings and clears undo and the modified
 * flag. CraftedByName maps a family's name back to its kind for the command line.
 */
#include "crafted/crafted_layouts.h"

#include <algorithm>
#include <cmath>

#include "model/geometry.h"

namespace tf::crafted {

namespace {

constexpr float kLimit = 10000000;  // the region engine's coordinate limit, board units

// The object lives behind its unique_ptr, so the returned reference stays valid when later
// push_backs move the vector's storage.
TObjekt& Add(TPlatine& b, std::unique_ptr<TObjekt> o) {
  b.Objects.push_back(std::move(o));
  return *b.Objects.back();
}

void PadsAtSpot(TPlatine& b, size_t n) {
  // Every pad sits on (5000,-5000) with the same shape and sizes.
  for (size_t i = 0; i < n; ++i) Add(b, NewPad({5000, -5000}, kC1, kShapeRound, 60, 20)).Via = 1;
}

void TracksAtSpot(TPlatine& b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    TObjekt& t = Add(b, NewTrack(30, kC1));
    AddPoint(t, {4000, -5000});
    AddPoint(t, {6000, -5000});
  }
}

// A fixed pseudo-random walk, so every size is the start of the next.
float Scatter(size_t i, int axis) {
  // Each (i, axis) pair gets its own input, i * 2 + axis + 1 (1 and 2 for i = 0, 3 and 4 for i =
  // 1), before the bits are mixed; the modulo keeps the result in 0..399.
  uint64_t z = (uint64_t(i) * 2 + uint64_t(axis) + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 29)) * 0xBF58476D1CE4E5B9ull;
  return float((z >> 40) % 400);
}

void OverlappingPads(TPlatine& b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    // Centres fall within 400 units of (4800,-5200) in each axis.
    TObjekt& p = Add(b, NewPad({4800 + Scatter(i, 0), -5200 + Scatter(i, 1)}, kC1, kShapeRound, 250, 20));
    p.Via = 1;
  }
}

void StarZone(TPlatine& b, size_t n) {
  TObjekt& z = Add(b, NewZone(20, kC1));
  for (size_t i = 0; i < n; ++i) {
    double a = 2 * kPi * double(i) / double(n);
    // Alternating between 4000 and 300 from the centre makes the spikes.
    double r = i % 2 ? 300 : 4000;
    AddPoint(z, {float(5000 + r * std::cos(a)), float(-5000 + r * std::sin(a))});
  }
  for (int i = 0; i < 64; ++i) {
    double a = 2 * kPi * i / 64;
    // 64 pads sit on a ring of radius 4100, just outside the outer points.
    Add(b, NewPad({float(5000 + 4100 * std::cos(a)), float(-5000 + 4100 * std::sin(a))}, kC1, kShapeRound, 60, 20))
        .Via = 1;
  }
}

void ZigzagTrack(TPlatine& b, size_t n) {
  TObjekt& t = Add(b, NewTrack(25, kC1));
  // x alternates between 1000 and 9000 while y steps down by 8000 / n; for n = 4, y runs -1000,
  // -3000, -5000, -7000.
  for (size_t i = 0; i < n; ++i) AddPoint(t, {float(1000 + (i % 2) * 8000), float(-1000 - double(i) * 8000 / double(n))});
}

void WideRings(TPlatine& b, size_t n) {
  for (size_t i = 0; i < n; ++i) Add(b, NewCircle({int32_t(5000 + 10 * i), -5000}, 100000, 10, kC1));
}

void RingAtLimit(TPlatine& b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    TObjekt& c = Add(b, NewCircle({0, 0}, 5000000, 4000000, kC1));
    // Pos is set after construction, stepping 1000 inward from (kLimit, -kLimit) per ring.
    c.Pos = {kLimit - float(i) * 1000, -kLimit};
  }
}

void HatchedZoneAtLimit(TPlatine& b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    TObjekt& z = Add(b, NewZone(10, kC1));
    z.Option1 = 1;  // hatched at the finest spacing
    z.Option2 = 0;
    z.Param = 10;
    // The four corners span the whole plus-or-minus kLimit square.
    for (auto [x, y] : {std::pair{-kLimit, -kLimit}, {kLimit, -kLimit}, {kLimit, kLimit}, {-kLimit, kLimit}})
      AddPoint(z, {x, y});
  }
}

}  // namespace

const std::vector<CraftedFamily>& CraftedFamilies() {
  static const std::vector<CraftedFamily> families = {
      {Crafted::PadsAtSpot, "pads-at-spot"},
      {Crafted::TracksAtSpot, "tracks-at-spot"},
      {Crafted::OverlappingPads, "overlapping-pads"},
      {Crafted::StarZone, "star-zone"},
      {Crafted::ZigzagTrack, "zigzag-track"},
      {Crafted::WideRings, "wide-rings"},
      {Crafted::RingAtLimit, "ring-at-limit"},
      {Crafted::HatchedZoneAtLimit, "hatched-zone-at-limit"},
      {Crafted::HugeBoard, "huge-board"},
  };
  return families;
}

bool CraftedByName(const std::string& name, Crafted& out) {
  for (const CraftedFamily& f : CraftedFamilies())
    if (name == f.name) {
      out = f.kind;
      return true;
    }
  return false;
}

TProjekt CraftedProject(Crafted kind, size_t n) {
  TProjekt p;
  NewProject(p, nullptr);
  TPlatine& b = p.boards[0].rec;
  b.Objects.clear();
  b.SizeX = 10000;
  b.SizeY = 10000;
  switch (kind) {
    case Crafted::PadsAtSpot: PadsAtSpot(b, n); break;
    case Crafted::TracksAtSpot: TracksAtSpot(b, n); break;
    case Crafted::OverlappingPads: OverlappingPads(b, n); break;
    case Crafted::StarZone: StarZone(b, n); break;
    case Crafted::ZigzagTrack: ZigzagTrack(b, n); break;
    case Crafted::WideRings: WideRings(b, n); break;
    case Crafted::RingAtLimit: RingAtLimit(b, n); break;
    case Crafted::HatchedZoneAtLimit: HatchedZoneAtLimit(b, n); break;
    case Crafted::HugeBoard:
      // n is capped at 2000, so 2000 × 100000 = 200000000 still fits an int32_t.
      b.SizeX = b.SizeY = int32_t(std::min<size_t>(n, 2000) * 100000);
      Add(b, NewPad({50000, -50000}, kC1, kShapeRound, 60, 20));
      break;
  }
  // working takes the board's settings part; with undo cleared and modified false the project
  // starts with no undo steps and counts as unchanged.
  p.working = static_cast<const BoardSettings&>(b);
  p.boards[0].undo.clear();
  p.modified = false;
  return p;
}

}  // namespace tf::crafted
