// Our own Gerber and Excellon output, read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#ifdef TF_HAVE_BOARDGEN
#include "boardgen/boardgen.h"
#endif
#include "files/layout_file.h"
#include "import/excellon_reader.h"
#include "import/merge_tracks.h"
#include "import_test_util.h"
#include "output/excellon.h"
#include "output/gerber_export.h"
#include "util/rounding.h"

namespace tf {
namespace {

using test::CountKind;

// Each test gets a fresh board of 10000 by 8000 with two-layer copper: a via, a plain round pad on
// each copper layer, an SMD pad, a three-point track, an arc and a square pad. SetUp also creates
// a temporary directory that TearDown deletes with everything in it.
class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time from writing into
    // one directory.
    dir_ = std::filesystem::temp_directory_path() / ("tf_roundtrip_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    board_.SizeX = 10000;
    board_.SizeY = 8000;
    // NewPad takes the outer size and then the drill, so this via is 80 across with a 40 drill.
    // Via = 1 marks it as through-plated, and the first test expects exactly one pad back for it.
    auto via = NewPad({1000, -1000}, kC1, kShapeRound, 80, 40);
    via->Via = 1;
    board_.Objects.push_back(std::move(via));
    board_.Objects.push_back(NewPad({2000, -1000}, kC1, kShapeRound, 70, 35));
    // The fractional position checks that a pad still comes back within one unit of where it was
    // placed.
    board_.Objects.push_back(NewPad({3000.4f, -1000.3f}, kC2, kShapeRound, 60, 30));
    board_.Objects.push_back(NewSmdPad({4000, -2000}, 150, kC1, 80));
    auto track = NewTrack(25, kC1);
    for (TFloatPoint p : {TFloatPoint{1000, -3000}, {2000, -3000}, {2000, -4000}}) AddPoint(*track, p);
    board_.Objects.push_back(std::move(track));
    // For a circle, Width holds the stop angle and Spokes the start angle, which stays at its
    // initial value. The checks below expect this arc to come back with Spokes 0 and Width 90.
    auto arc = NewCircle({5000, -5000}, 110, 90, kC2);
    arc->Width = 90;
    board_.Objects.push_back(std::move(arc));
    // The square pad comes back as a zone for its copper, plus a pad for its drill hole read from
    // the Excellon file.
    board_.Objects.push_back(NewPad({6000, -1000}, kC1, kShapeSquare, 60, 30));
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // This uses EXPECT rather than ASSERT because gtest's ASSERT macros cannot appear in a function
  // that returns a value. If the export fails, the caller's ASSERT on the read then stops the
  // test.
  std::string Export(GerberLayer layer) {
    GerberExportOptions o;
    o.layer = layer;
    std::string path = (dir_ / (GerberButtonCode(layer) + ".gbr")).string();
    ExportResult r = PlotteGerberfile(board_, o, path);
    EXPECT_TRUE(r.ok);
    return path;
  }

  std::filesystem::path dir_;
  TPlatine board_;
};

// Files place the board's top-left corner at (0, height).
TFloatPoint Shifted(TFloatPoint p, const TPlatine& b) { return {p.x, p.y + float(b.SizeY)}; }

TEST_F(RoundTrip, PadsTracksArcsAndThroughPlatedPads) {
  // The reader below is given the same unit and format that the writer used here. If the two
  // disagreed, the drill coordinates would be scaled wrongly.
  DrillExportOptions drill;
  drill.unit = DrillUnit::Mm32;
  const std::string drl = (dir_ / "holes.drl").string();
  ASSERT_TRUE(WriteExcellon(board_, drill, drl).ok);

  ObjectList list;
  // Both copper layers and the drills go into one list, with K1 read as kC1 and K2 as kC2. This
  // lets the pad count further down catch a through-plated pad that appears twice.
  ASSERT_TRUE(ReadGerberFile(Export(GerberLayer::K1), kC1, list).ok());
  ASSERT_TRUE(ReadGerberFile(Export(GerberLayer::K2), kC2, list).ok());
  ExcellonOptions ex;
  ex.unit = ExcellonUnit::Mm;
  ex.format = kExcellonFormat32;
  ImportStatus s = ReadExcellonFile(drl, ex, list);
  ASSERT_TRUE(s.ok()) << Tr(s.error, kLangEn);
  // Merging runs after every file has been read. The one-track, three-point check below depends on
  // it joining the exported track's pieces.
  MergeImportedTracks(list);

  // This returns the first object of the given kind and layer within one unit of the point. Zones
  // are matched by their first corner and everything else by Pos.
  auto find = [&](int kind, int layer, TFloatPoint at) -> const TObjekt* {
    for (const auto& o : list)
      if (o->Kind == kind && o->Layer == layer && NearPoint(o->Kind == kZone ? o->Points[0] : o->Pos, at, 1))
        return o.get();
    return nullptr;
  };
  struct PadCase {
    TFloatPoint at;
    int layer;
    float outer, drill;
    int via;
  };
  // Positions here are in board coordinates and are shifted into file coordinates before the
  // lookup. The numbers are the outer size, the drill and the via flag given to the pads in SetUp.
  const PadCase pads[] = {{{1000, -1000}, kC1, 80, 40, 1},
                          {{2000, -1000}, kC1, 70, 35, 0},
                          {{3000.4f, -1000.3f}, kC2, 60, 30, 0}};
  for (const auto& c : pads) {
    const TObjekt* pad = find(kPad, c.layer, Shifted(c.at, board_));
    ASSERT_NE(pad, nullptr) << c.at.x;
    EXPECT_EQ(pad->Shape, kShapeRound);
    EXPECT_FLOAT_EQ(pad->Size1, c.outer);
    EXPECT_FLOAT_EQ(pad->Size2, c.drill);
    EXPECT_EQ(pad->Via, c.via);
  }
  // The through-plated pad came back once, not once per copper layer.
  EXPECT_EQ(CountKind(list, kPad), 4u);  // three round pads and the hole of the square pad

  // This keeps the last track in the list. The count check that follows makes sure there is only
  // one.
  const TObjekt* track = nullptr;
  for (const auto& o : list)
    if (o->Kind == kTrack) track = o.get();
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(CountKind(list, kTrack), 1u);
  EXPECT_EQ(track->Width, 25);
  EXPECT_EQ(track->Layer, kC1);
  // The track has three points, so the merged track must have three as well. Only its two ends are
  // compared.
  ASSERT_EQ(track->Points.size(), 3u);
  EXPECT_EQ(track->Points[0], Shifted({1000, -3000}, board_));
  EXPECT_EQ(track->Points[2], Shifted({2000, -4000}, board_));

  // The arc comes back on kC2 with the same two sizes and the same 0 to 90 angles.
  const TObjekt* arc = find(kCircle, kC2, Shifted({5000, -5000}, board_));
  ASSERT_NE(arc, nullptr);
  EXPECT_FLOAT_EQ(arc->Size1, 110);
  EXPECT_FLOAT_EQ(arc->Size2, 90);
  EXPECT_EQ(arc->Spokes, 0);
  EXPECT_EQ(arc->Width, 90);

  // Gerber has no SMD or square pad: both come back as zones of their corners.
  const TObjekt* smd = find(kZone, kC1, Shifted({3925, -1960}, board_));
  // The SMD pad is 150 by 80 at (4000, -2000), so its first corner is (4000 - 75, -2000 + 40), the
  // point searched for above.
  ASSERT_NE(smd, nullptr);
  EXPECT_EQ(smd->Points.size(), 5u);
  // There are two zones: the SMD pad and the square pad.
  EXPECT_EQ(CountKind(list, kZone), 2u);
}

// Slots leave as G85 lines or routed paths and come back as the same slots.
TEST_F(RoundTrip, SlotsComeBackAsSlots) {
  // This test replaces the fixture's objects with its own, so nothing from SetUp is counted.
  board_.Objects.clear();
  // Both sizes are 50. The loop below compares Size2 and both end points with what comes back.
  board_.Objects.push_back(NewSlotPad({1000, -1000}, {3000, -1000}, kC2, 50, 50));   // bare
  board_.Objects.push_back(NewSlotPad({5000, -2000}, {5500, -3500}, kC1, 90, 40));   // with copper
  // This round pad must not come back as a slot. The list size of 3 shows that nothing extra
  // appears.
  board_.Objects.push_back(NewPad({7000, -1000}, kC1, kShapeRound, 60, 30));
  // Each mode is checked for its own syntax: G85 only without routing, and M15 only with it.
  for (bool routed : {false, true}) {
    DrillExportOptions drill;
    drill.unit = DrillUnit::Mm33;
    drill.routedSlots = routed;
    // MakeExcellon returns the text in memory, so no file is written for this test.
    const ExcellonText text = MakeExcellon(board_, drill);
    ASSERT_TRUE(text.result.ok);
    EXPECT_EQ(text.text.find("G85") != std::string::npos, !routed);
    EXPECT_EQ(text.text.find("M15") != std::string::npos, routed);
    ObjectList list;
    ExcellonOptions ex;
    // The reader gets default options, and the text must parse without any warning.
    ImportStatus s = ReadExcellonText(text.text, "board.drl", ex, list);
    ASSERT_TRUE(s.ok()) << Tr(s.error, kLangEn);
    EXPECT_TRUE(s.warnings.empty());
    std::vector<const TObjekt*> slots;
    for (const auto& o : list)
      if (IsSlot(*o)) slots.push_back(o.get());
    ASSERT_EQ(slots.size(), 2u) << routed;
    ASSERT_EQ(list.size(), 3u) << routed;
    // The first two board objects are the slots. Each one is matched to an import by its shifted
    // Pos within one unit.
    for (size_t i = 0; i < 2; ++i) {
      const TObjekt& want = *board_.Objects[i];
      const TObjekt* got = nullptr;
      for (const TObjekt* q : slots)
        if (NearPoint(q->Pos, Shifted(want.Pos, board_), 1)) got = q;
      ASSERT_NE(got, nullptr) << i;
      EXPECT_FLOAT_EQ(got->Size2, want.Size2);
      EXPECT_EQ(got->Points[0], Shifted(want.Points[0], board_));
      EXPECT_EQ(got->Points[1], Shifted(want.Points[1], board_));
    }
  }
}

}  // namespace
}  // namespace tf

namespace tf {
namespace {

// Exports the board's copper and drills with our writers, reads them back, and checks that every
// drilled pad returns at its place with its drill; round pads also with their size and
// through-plating (Gerber flashes only round pads as pads; other shapes come back as zones).
void ExpectPadsRoundTrip(TPlatine& board, const std::string& name) {
  board.GroundPlaneLayers = {};  // pads only: a plane would come back as one more region
  // Adding the board name and the process id keeps each board's files, and each test process, in a
  // directory of its own.
  auto dir = std::filesystem::temp_directory_path() / ("tf_roundtrip_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ObjectList list;
  // Both Gerber layers are read into the same list before the drills, as in the fixture test.
  for (auto [layer, copper] : {std::pair{GerberLayer::K1, kC1}, std::pair{GerberLayer::K2, kC2}}) {
    GerberExportOptions o;
    o.layer = layer;
    std::string path = (dir / (GerberButtonCode(layer) + ".gbr")).string();
    ASSERT_TRUE(PlotteGerberfile(board, o, path).ok);
    ASSERT_TRUE(ReadGerberFile(path, copper, list).ok());
  }
  DrillExportOptions drill;
  drill.unit = DrillUnit::Mm32;
  std::string drl = (dir / "board.drl").string();
  ASSERT_TRUE(WriteExcellon(board, drill, drl).ok);
  ExcellonOptions ex;
  ex.unit = ExcellonUnit::Mm;
  ex.format = kExcellonFormat32;
  ASSERT_TRUE(ReadExcellonFile(drl, ex, list).ok());
  MergeImportedTracks(list);
  // The files are deleted once they have been read, so a failed check below does not leave them
  // behind.
  std::filesystem::remove_all(dir);

  // Imported pads by their rounded position.
  std::map<std::pair<int32_t, int32_t>, const TObjekt*> at;
  // A later pad that rounds to the same position overwrites an earlier one in the map.
  for (const auto& q : list)
    if (q->Kind == kPad) at[{RoundI(q->Pos.x), RoundI(q->Pos.y)}] = q.get();
  // This searches the 3 by 3 integer cells around the rounded point. A coordinate that rounds to
  // the neighbouring integer after import, for example 3000.4 written and read back as 3000.6,
  // still matches.
  auto near = [&](TFloatPoint p) -> const TObjekt* {
    IntPoint c = RoundPoint(p);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (auto it = at.find({c.x + dx, c.y + dy}); it != at.end()) return it->second;
    return nullptr;
  };
  size_t drilled = 0, vias = 0;
  for (const auto& o : board.Objects) {
    // Only drilled pads on copper layers are expected back from the drill file. Pads with a zero
    // drill, and pads on other layers, are skipped.
    if (o->Kind != kPad || !IsCopperLayer(o->Layer) || DrillDiameter(*o) == 0) continue;
    ++drilled;
    const bool round = o->Shape == kShapeRound;
    // Vias are counted only for round pads, since only round pads are checked for their via flag.
    vias += round && o->Via;
    const TObjekt* back = near(Shifted(o->Pos, board));
    ASSERT_NE(back, nullptr) << name << ": pad at " << o->Pos.x << ", " << o->Pos.y;
    EXPECT_EQ(DrillDiameter(*back), DrillDiameter(*o));
    if (round) {
      EXPECT_EQ(back->Via, o->Via);
      EXPECT_EQ(back->Shape, kShapeRound);
      EXPECT_FLOAT_EQ(back->Size1, o->Size1);
    }
  }
  // These bounds make a board that has too few drilled pads, or no via at all, fail rather than
  // pass trivially.
  EXPECT_GT(drilled, 5u) << name;
  EXPECT_GT(vias, 0u) << name;
  size_t viasBack = 0;
  // Every imported via is counted, so a through-plated pad read once from each copper layer would
  // exceed the expected number.
  for (const auto& q : list) viasBack += q->Kind == kPad && q->Via;
  EXPECT_EQ(viasBack, vias) << name << ": each through-plated pad comes back once";
}

// The demo project is read from the source tree, and its shown board is the one tested.
TEST(RoundTripBoards, DemoProjectPads) {
  TProjekt p;
  ASSERT_TRUE(ReadLayout(std::string(TF_SOURCE_DIR) + "/data/demo/demo.tfl", p, ReadMode::kOpen).ok);
  ExpectPadsRoundTrip(*p.Shown(), "demo");
}

#ifdef TF_HAVE_BOARDGEN
// This test is built only when the board generator is available.
TEST(RoundTripBoards, GeneratedBoardPads) {
  TPlatine board;
  boardgen::GenerateBoard(board, 2000, 7);
  ExpectPadsRoundTrip(board, "generated");
}
#endif

}  // namespace
}  // namespace tf
