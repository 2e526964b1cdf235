// Damaged layout and macro files: every truncation and a few thousand seeded byte mutations give
// either a clean error naming the file or a project that saves and reads back.
#include <gtest/gtest.h>

#include <random>

#include "files/layout_file.h"
#include "files/macro_file.h"
#include "model/geometry.h"

namespace tf {
namespace {

std::vector<uint8_t> SmallProject() {
  TProjekt p;
  NewProject(p, nullptr);
  ObjectList& l = p.Objects();
  auto a = NewPad({1000, -1000}, kC1, kShapeOctagon, 90, 30);
  auto b = NewSmdPad({3000, -1000}, 100, kC1, 50);
  a->ConnectionList = {b.get()};
  b->ConnectionList = {a.get()};
  a->Name = "A";
  auto t = NewTrack(30, kC1);
  AddPoint(*t, {1000, -1000});
  AddPoint(*t, {3000, -1000});
  t->Autorouted = 1;
  t->FromPad = a.get();
  t->ToPad = b.get();
  AddGroup(*t, 1);
  auto text = NewText({500, -500}, "x", false, false, kS1, 1, 1, 100, 0);
  auto stroke = NewTrack(10, kS1);
  AddPoint(*stroke, {500, -500});
  AddPoint(*stroke, {550, -450});
  text->Strokes.push_back(std::move(stroke));
  l.push_back(std::move(a));
  l.push_back(std::move(b));
  l.push_back(std::move(t));
  l.push_back(std::move(text));
  AddBoard(p, "Two");
  p.info = {"t", "a", "c", "note"};
  return LayoutToBytes(p, false);
}

// A read either fails cleanly (file named, offset inside the data, project untouched) or gives a
// project that is written and read again without loss.
void CheckOutcome(const std::vector<uint8_t>& bytes, const std::string& what) {
  TProjekt p;
  NewProject(p, nullptr);
  const std::vector<uint8_t> before = SerializeLayout(p);
  LayoutReadResult res = ReadLayoutBytes(bytes, p, ReadMode::kOpen, "damaged.tfl");
  if (!res.ok) {
    ASSERT_FALSE(res.error.empty()) << what;
    ASSERT_FALSE(res.error.args.empty()) << what;
    EXPECT_EQ(res.error.args[0], "damaged.tfl") << what;
    if (res.error.args.size() > 1) {
      EXPECT_LE(std::stoul(res.error.args[1]), bytes.size()) << what;
    }
    EXPECT_EQ(SerializeLayout(p), before) << what;
    return;
  }
  ASSERT_FALSE(p.boards.empty()) << what;
  ASSERT_TRUE(p.Shown()) << what;
  for (const Board& b : p.boards)
    for (const auto& o : b.rec.Objects) {
      EXPECT_GE(o->Kind, 1) << what;
      EXPECT_LE(o->Kind, 8) << what;
      EXPECT_GE(o->Layer, 1) << what;
      EXPECT_LE(o->Layer, 7) << what;
      BoundingRect(*o);  // geometry copes with whatever was read
    }
  std::vector<uint8_t> again = LayoutToBytes(p, true);
  TProjekt q;
  ASSERT_TRUE(ReadLayoutBytes(again, q, ReadMode::kOpen).ok) << what;
}

TEST(LayoutRobustness, EveryTruncationFailsCleanly) {
  const std::vector<uint8_t> good = SmallProject();
  for (size_t n = 0; n < good.size(); ++n) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(n));
    TProjekt p;
    LayoutReadResult res = ReadLayoutBytes(cut, p, ReadMode::kOpen, "damaged.tfl");
    ASSERT_FALSE(res.ok) << "cut at " << n;
    CheckOutcome(cut, "cut at " + std::to_string(n));
  }
  CheckOutcome(good, "whole");
}

TEST(LayoutRobustness, SeededMutationsOfEveryVersion) {
  const std::vector<uint8_t> good = SmallProject();
  std::mt19937 rng(20240517);
  int failures = 0, successes = 0;
  for (int i = 0; i < 4000; ++i) {
    std::vector<uint8_t> bad = good;
    // The old readers see the same bytes through their own encodings.
    bad[0] = uint8_t(i % 6);
    int flips = 1 + int(rng() % 4);
    for (int f = 0; f < flips; ++f) {
      size_t at = 4 + rng() % (bad.size() - 4);
      bad[at] = rng() % 3 == 0 ? uint8_t(rng()) : uint8_t(bad[at] ^ (1u << (rng() % 8)));
    }
    if (rng() % 8 == 0) bad.resize(4 + rng() % (bad.size() - 4));
    TProjekt p;
    bool ok = ReadLayoutBytes(bad, p, ReadMode::kOpen, "damaged.tfl").ok;
    (ok ? successes : failures)++;
    CheckOutcome(bad, "mutation " + std::to_string(i));
    if (HasFatalFailure()) return;
  }
  // Both outcomes occur, so the loop exercised the readers and not only the header check.
  EXPECT_GT(successes, 100);
  EXPECT_GT(failures, 100);
}

TEST(LayoutRobustness, DamagedMacrosFailCleanly) {
  ObjectList objs;
  objs.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 90, 30));
  auto t = NewTrack(30, kS1);
  AddPoint(*t, {0, 0});
  AddPoint(*t, {500, 0});
  objs.push_back(std::move(t));
  const std::vector<uint8_t> good = MacroToBytes(objs, false, "DIP", "x");
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) {
    std::vector<uint8_t> bad = good;
    bad[0] = uint8_t(i % 6);
    if (i < int(good.size())) bad.resize(size_t(i));
    else bad[4 + rng() % (bad.size() - 4)] ^= uint8_t(1u << (rng() % 8));
    MacroContent m;
    MacroReadResult res = ReadMacroBytes(bad, m, "damaged.tfm");
    if (!res.ok) {
      ASSERT_FALSE(res.error.args.empty());
      EXPECT_EQ(res.error.args[0], "damaged.tfm");
      EXPECT_TRUE(m.objects.empty());
    }
  }
}

}  // namespace
}  // namespace tf
