/*
 * Checks the Gerber export. Each golden case builds a board from a fixture, picks a layer, applies
 * the layer button's rules through GerberLayerClick and then its own option changes. It compares
 * PlotteGerberfile's output with a hand-written file and confirms the board's objects are left
 * unchanged. Further tests cover a file that cannot be created, the modern polarity and
 * file-function attributes, which layers the objects present enable, the option controls each
 * layer click sets, and the per-language names and button codes of the layers.
 */
#include <gtest/gtest.h>

#include "gerber_fixtures.h"
#include "output/gerber_export.h"
#include "output/gerber_file.h"

namespace tf {
namespace {

using namespace tf::testing;

// Writes to one fixed temp path and reads it back. A failed or differently reported export is
// flagged, but the read still runs.
std::string Export(const TPlatine& board, const GerberExportOptions& o) {
  auto path = TempDir() / "out.gbr";
  ExportResult r = PlotteGerberfile(board, o, path.string());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.message.id, "GerberFileCreated");
  return ReadFile(path);
}

struct GoldenCase {
  const char* name;
  // Builders are plain functions so a case can be rebuilt: the test calls it once for the exported
  // board and once for an untouched copy.
  void (*board)(TPlatine&);
  GerberLayer layer;
  void (*options)(GerberExportOptions&);  // after the layer button's own rules
  const char* expected;
};

class GerberGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GerberGolden, MatchesHandWrittenFile) {
  TPlatine board;
  GetParam().board(board);
  GerberExportOptions o;
  o.layer = GetParam().layer;
  GerberLayerClick(o);
  GetParam().options(o);
  // Objects must come out of the export exactly as they went in.
  TPlatine before;
  GetParam().board(before);
  EXPECT_EQ(Export(board, o), Expected(GetParam().expected));
  ASSERT_EQ(board.Objects.size(), before.Objects.size());
  for (size_t i = 0; i < board.Objects.size(); ++i) {
    // The head bytes from WriteHead and the point list together stand for an object, so any field
    // the export altered while plotting shows up here.
    uint8_t a[kHeadSize], b[kHeadSize];
    WriteHead(*board.Objects[i], a);
    WriteHead(*before.Objects[i], b);
    EXPECT_EQ(0, memcmp(a, b, kHeadSize)) << "object " << i;
    EXPECT_EQ(board.Objects[i]->Points, before.Objects[i]->Points) << "object " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layers, GerberGolden,
    ::testing::Values(
        GoldenCase{"Copper", CopperBoard, GerberLayer::K1, [](GerberExportOptions&) {},
                   "gerber_copper_c1.gbr"},
        GoldenCase{"Mirror", SmallBoard, GerberLayer::K1, [](GerberExportOptions& o) { o.mirror = true; }, "gerber_mirror_c1.gbr"},
        GoldenCase{"CamOriginMirrorOutline",
                   [](TPlatine& b) {
                     SmallBoard(b);
                     b.OriginX = 100000;
                     b.OriginY = -200000;
                   },
                   GerberLayer::K1,
                   [](GerberExportOptions& o) {
                     o.mirror = true;
                     o.camOrigin = true;
                     o.outline = true;
                   },
                   "gerber_cam_mirror_outline_c1.gbr"},
        GoldenCase{"Modern", SmallBoard, GerberLayer::K1,
                   [](GerberExportOptions& o) {
                     o.modern = true;
                     // A fixed creation time keeps the modern file identical from run to run.
                     o.creationDate = "2024-01-02T03:04:05+00:00";
                   },
                   "gerber_modern_c1.gbr"},
        GoldenCase{"GroundPlane", GroundPlaneBoard, GerberLayer::K2, [](GerberExportOptions&) {},
                   "gerber_ground_plane_c2.gbr"},
        GoldenCase{"Punch", PunchBoard, GerberLayer::K1, [](GerberExportOptions& o) { o.punch = true; }, "gerber_punch_c1.gbr"},
        GoldenCase{"Mark", PunchBoard, GerberLayer::K1,
                   [](GerberExportOptions& o) {
                     o.punch = true;
                     o.mark = true;
                   },
                   "gerber_mark_c1.gbr"},
        GoldenCase{"Soldermask", MaskBoard, GerberLayer::LStop1, [](GerberExportOptions&) {},
                   "gerber_soldermask_c1.gbr"},
        GoldenCase{"SoldermaskInverted", MaskBoard, GerberLayer::LStop1, [](GerberExportOptions& o) { o.invert = true; },
                   "gerber_soldermask_inverted_c1.gbr"},
        GoldenCase{"SmdMaskShrunk", MaskBoard, GerberLayer::SMD1, [](GerberExportOptions& o) { o.smdOffsetMm = -0.30; },
                   "gerber_smdmask_shrunk_c1.gbr"},
        GoldenCase{"Silkscreen", SilkBoard, GerberLayer::B1, [](GerberExportOptions&) {},
                   "gerber_silkscreen_s1.gbr"},
        GoldenCase{"Outline",
                   [](TPlatine& b) {
                     b.SizeX = 1000;
                     b.SizeY = 500;
                     AddTrack(b, kO, 10, {{0, 0}, {1000, 0}});
                   },
                   GerberLayer::U, [](GerberExportOptions& o) { o.outline = true; },
                   "gerber_outline_o.gbr"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

TEST(GerberExport, UncreatableFileIsAFailure) {
  TPlatine board;
  CopperBoard(board);
  const std::string path = (TempDir() / "no" / "such" / "x.gbr").string();
  // Parent directories are not created, so a path two missing levels deep fails with a message
  // quoting the path.
  ExportResult r = PlotteGerberfile(board, {}, path);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(Tr(r.message, kLangEn), "The file \"" + path + "\" can not be written.");
}

TEST(GerberExport, ModernMaskPolarityAndJobAttributes) {
  GerberExportOptions o;
  o.layer = GerberLayer::LStop2;
  // A mask layer is negative by default, and inversion makes it positive.
  EXPECT_EQ(GerberFilePolarity(o.layer, o), "Negative");
  o.invert = true;
  EXPECT_EQ(GerberFilePolarity(o.layer, o), "Positive");
  BoardSettings s;
  EXPECT_EQ(GerberFileFunction(GerberLayer::K2, s), "Copper,L2,Bot");
  s.InnerLayers = 1;
  // One inner-layer setting adds two copper layers, so bottom copper moves from L2 to L4 and I2 is
  // L3.
  EXPECT_EQ(GerberFileFunction(GerberLayer::K2, s), "Copper,L4,Bot");
  EXPECT_EQ(GerberFileFunction(GerberLayer::I2, s), "Copper,L3,Inr");
}

TEST(GerberLayers, EnablingFollowsTheObjects) {
  TPlatine board;
  // With no objects no layer is enabled, so none can be chosen.
  EXPECT_FALSE(ChooseGerberLayer(GerberLayersEnabled(board.Objects), GerberLayer::K1));
  AddTrack(board, kS1, 20, {{0, 0}, {10, 0}});
  AddSmd(board, {0, 0}, 10, 10, kC1).SolderMask = 0;  // on C1, but no mask opening
  AddPad(board, {0, 0}, kC2, kShapeRound, 50, 20).Via = 1;
  GerberLayerSet e = GerberLayersEnabled(board.Objects);
  auto on = [&](GerberLayer l) { return e[size_t(l)]; };
  EXPECT_TRUE(on(GerberLayer::K1));
  EXPECT_TRUE(on(GerberLayer::B1));
  EXPECT_TRUE(on(GerberLayer::K2));
  EXPECT_TRUE(on(GerberLayer::I1));  // the via is on every copper layer
  EXPECT_TRUE(on(GerberLayer::I2));
  EXPECT_FALSE(on(GerberLayer::B2));
  EXPECT_FALSE(on(GerberLayer::U));
  EXPECT_TRUE(on(GerberLayer::LStop1));  // the via has a mask opening on both sides
  EXPECT_TRUE(on(GerberLayer::LStop2));
  EXPECT_TRUE(on(GerberLayer::SMD1));
  EXPECT_FALSE(on(GerberLayer::SMD2));
  // B2 is disabled, so the choice falls to K1, while an enabled wish such as SMD1 is kept.
  EXPECT_EQ(ChooseGerberLayer(e, GerberLayer::B2), GerberLayer::K1);
  EXPECT_EQ(ChooseGerberLayer(e, GerberLayer::SMD1), GerberLayer::SMD1);
}

TEST(GerberLayers, LayerClickRules) {
  struct {
    GerberLayer layer;
    bool punch, pads, smd;
    double smdOffset;
  } cases[] = {
      {GerberLayer::K1, true, false, false, 0.10},     {GerberLayer::B1, false, false, false, 0.10},
      {GerberLayer::I2, true, false, false, 0.10},     {GerberLayer::U, false, false, false, 0.10},
      {GerberLayer::LStop1, false, true, true, 0.10},  {GerberLayer::LStop2, false, true, true, 0.10},
      {GerberLayer::SMD1, false, false, true, -0.10},  {GerberLayer::SMD2, false, false, true, -0.10},
  };
  for (const auto& c : cases) {
    GerberExportOptions o;
    o.layer = c.layer;
    // 0.55 is preset so the check sees the click overwrite it with 0.10, or with -0.10 on the SMD
    // layers.
    o.smdOffsetMm = 0.55;
    GerberOptionControls k = GerberLayerClick(o);
    SCOPED_TRACE(GerberButtonCode(c.layer));
    EXPECT_EQ(k.punch, c.punch);
    EXPECT_EQ(k.pads, c.pads);
    EXPECT_EQ(o.pads, c.pads);
    EXPECT_EQ(k.others, c.pads);
    EXPECT_EQ(o.others, c.pads);
    EXPECT_EQ(k.smd, c.smd);
    EXPECT_EQ(o.smd, c.smd);
    // Inversion is offered on the mask and SMD layers. Punching is offered for K1 and I2 but not
    // for B1, U or the mask layers.
    EXPECT_EQ(k.invert, c.pads || c.smd);
    EXPECT_DOUBLE_EQ(o.smdOffsetMm, c.smdOffset);
    EXPECT_FALSE(k.mark);  // punch is not checked
  }
  // Mark follows the punch box.
  GerberExportOptions o;
  GerberOptionControls k = GerberLayerClick(o);
  o.punch = true;
  // Checking punch enables the mark box. Unchecking punch disables the box and also clears the
  // mark.
  GerberPunchClick(o, k);
  EXPECT_TRUE(k.mark);
  o.mark = true;
  o.punch = false;
  GerberPunchClick(o, k);
  EXPECT_FALSE(k.mark);
  EXPECT_FALSE(o.mark);
}

TEST(GerberLayers, NamesPerLanguage) {
  EXPECT_EQ(GerberFileName(GerberLayer::K1, kLangZh), "Kupfer1.GBR");
  EXPECT_EQ(GerberFileName(GerberLayer::LStop2, kLangFr), "Masquesoudure2.GBR");
  EXPECT_EQ(GerberFileName(GerberLayer::SMD1, kLangEn), "SMD_Mask1.GBR");
  EXPECT_EQ(GerberLayerName(GerberLayer::K2, kLangZh), "KUPFERSEITE2");
  EXPECT_EQ(GerberLayerName(GerberLayer::U, kLangZh), "KONTUR");
  EXPECT_EQ(GerberLayerName(GerberLayer::SMD2, kLangFr), "SMD_Masque2");
  // Every layer's button code parses back to the same layer, and an unknown code gives nothing.
  for (size_t i = 0; i < kGerberLayerCount; ++i)
    EXPECT_EQ(GerberLayerFromCode(GerberButtonCode(GerberLayer(i))), GerberLayer(i));
  EXPECT_FALSE(GerberLayerFromCode("C3"));
}

}  // namespace
}  // namespace tf
