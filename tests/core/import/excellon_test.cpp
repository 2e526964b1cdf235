/*
 * Tests the Excellon drill importer. It covers number parsing in fixed-digit and decimal forms,
 * the header's tool table and number format, and how hits become holes in an ObjectList that may
 * already hold pads. Values come out in units where 1 mm is 100 and 1 inch is 2540. Size2 holds
 * the drill radius, so a 0.8 mm drill gives Size2 40. ReadExcellonText returns an ImportStatus
 * whose warnings and error carry an id and arguments, the first being the file name; Drill fixes
 * that name to holes.drl.
 */
#include <gtest/gtest.h>

#include "import/excellon_reader.h"
#include "import_test_util.h"

namespace tf {
namespace {

ImportStatus Drill(const std::string& text, ObjectList& target, ExcellonOptions options = {}) {
  return ReadExcellonText(text, "holes.drl", options, target);
}

TEST(ExcellonValue, FormatsAndUnits) {
  struct Case {
    const char* text;
    ExcellonFormat format;
    bool mm;
    double expected;
  };
  // Digits without a point are scaled by the format's decimal places. -12 in 2.4 inch is -0.0012
  // in, times 2540 gives -3.048. 12500 is 1.25 in, or 3175. 150 in 3.2 mm is 1.50 mm, or 150. +-5
  // in 3.3 mm is -0.005 mm, or -0.5. An empty value reads as 0.
  const Case cases[] = {
      {"-12", kExcellonFormat24, false, -3.048}, {"12500", kExcellonFormat24, false, 3175},
      {"012500", kExcellonFormat24, false, 3175}, {"", kExcellonFormat24, false, 0},
      {"150", kExcellonFormat32, true, 150},      {"15000", kExcellonFormat32, true, 15000},
      {"1234567", kExcellonFormat24, false, 15.4567 * 2540}, {"+-5", kExcellonFormat33, true, -0.5},
  };
  for (const auto& c : cases) {
    double v = 0;
    ASSERT_TRUE(ExcellonValue(c.text, c.format, c.mm, v)) << c.text;
    EXPECT_NEAR(v, c.expected, 1e-6) << c.text;
  }
  double v = 0;
  // A letter inside the number, or a second point, makes the value unreadable.
  EXPECT_FALSE(ExcellonValue("12G85", kExcellonFormat24, false, v));
  EXPECT_FALSE(ExcellonValue("1.2.5", kExcellonFormat24, false, v));
  // A decimal point gives the value in the file's unit, whatever the format.
  ASSERT_TRUE(ExcellonValue("1.25", kExcellonFormat24, false, v));
  EXPECT_NEAR(v, 3175, 1e-6);
  ASSERT_TRUE(ExcellonValue("-12.5", kExcellonFormat32, true, v));
  EXPECT_NEAR(v, -1250, 1e-6);
  // Trailing zeros left out ("LZ"): the digits are padded at the end.
  ASSERT_TRUE(ExcellonValue("0125", {2, 4, true}, false, v));
  EXPECT_NEAR(v, 3175, 1e-6);
}

TEST(ExcellonTools, DefinitionsUnitsAndLimits) {
  const std::string text = "M48\nT01C0.8\nT12C1.0F200S65\nT3C0.001\nT201C1.0\n%\n";
  auto lines = PrepareExcellonLines(text);
  ExcellonToolTable tools{};
  ImportStatus status;
  // true reads the diameters as millimetres, so 0.8 mm gives 80.
  EXPECT_EQ(ReadExcellonTools(lines, true, "holes.drl", tools, status), 4);
  EXPECT_EQ(tools[1], 80);
  EXPECT_EQ(tools[12], 100);  // feed and speed words behind the diameter are left out
  EXPECT_EQ(tools[3], 5);     // the smallest drill
  ASSERT_EQ(status.warnings.size(), 1u);
  EXPECT_EQ(status.warnings[0].id, "ExcellonToolIgnored");
  EXPECT_EQ(status.warnings[0].args[1], "5");
  EXPECT_EQ(status.warnings[0].args[2], "201");

  tools.fill(0);
  // Read as inches, the same 0.8 gives 0.8 * 2540 = 2032.
  EXPECT_EQ(ReadExcellonTools(lines, false, "holes.drl", tools, status), 4);
  EXPECT_EQ(tools[1], 2032);

  // A tool definition has to appear outside a comment for the text to count as Excellon.
  EXPECT_TRUE(IsExcellonText("; a comment\nM48\nT1C0.5\n"));
  EXPECT_FALSE(IsExcellonText("; T1C0.5 in a comment\nM48\nT1\nX1Y1\n"));
}

TEST(ExcellonRead, UnitDetection) {
  struct Case {
    const char* header;
    ExcellonUnit unit;
    float expectedX;
  };
  // Every case drills X10000 with tool 1: in 3.3 mm that is 10.000 mm, or 1000, and in 2.4 inch it
  // is 1.0000 in, or 2540. METRIC only counts outside comments, and a given unit overrides the
  // header.
  const Case cases[] = {
      {"M48\nMETRIC,TZ\n", ExcellonUnit::Auto, 1000},  // metric without digits: 3.3, "10000" is 10.000
      {"M48\nM71\nINCH\n", ExcellonUnit::Auto, 1000},  // a later INCH does not switch back
      {"; METRIC in a comment\nM48\n", ExcellonUnit::Auto, 2540},
      {"M48\nMETRIC\n", ExcellonUnit::Inch, 2540},
      {"M48\n", ExcellonUnit::Mm, 1000},
  };
  for (const auto& c : cases) {
    ObjectList target;
    ExcellonOptions options;
    options.unit = c.unit;
    ASSERT_TRUE(Drill(std::string(c.header) + "T1C1.0\n%\nT1\nX10000Y0\nM30\n", target, options).ok());
    ASSERT_EQ(target.size(), 1u) << c.header;
    EXPECT_FLOAT_EQ(target[0]->Pos.x, c.expectedX) << c.header;
  }
}

TEST(ExcellonRead, HeaderStatesTheNumberFormat) {
  struct Case {
    const char* header;
    std::optional<ExcellonFormat> given;
    ExcellonFormat expected;
    bool mm = true;
  };
  // TZ keeps trailing zeros and LZ keeps leading zeros, so only LZ sets trailingOmitted.
  // FILE_FORMAT, a 000.00 template or a Format: comment gives the digits. Without any of them the
  // defaults are 3.3 for mm and 2.4 for inch.
  const Case cases[] = {
      {";FILE_FORMAT=3:3\nM48\nMETRIC,TZ\n", {}, {3, 3, false}},
      {"M48\n;FILE_FORMAT=2:5\nINCH,LZ\n", {}, {2, 5, true}},
      {"M48\nINCH,LZ\n", {}, {2, 4, true}, false},
      {"M48\nMETRIC,LZ,000.00\n", {}, {3, 2, true}},
      {"; Drill file\n; Format: 3.2 (000.00)\nM48\nMETRIC\n", {}, {3, 2, false}},
      {"M48\nMETRIC\n", {}, {3, 3, false}},
      {"M48\nT1C0.8\n", {}, {2, 4, false}, false},
      {";FILE_FORMAT=3:3\nM48\nINCH,LZ\n", kExcellonFormat32, {3, 2, true}},  // --format keeps its digits
      {"M48\n%\nX1Y1\nINCH,LZ\n", {}, {2, 4, false}, false},                // only the header counts
  };
  for (const auto& c : cases) {
    ExcellonFormat f = ExcellonHeaderFormat(c.header, c.given, c.mm);
    EXPECT_EQ(f.intDigits, c.expected.intDigits) << c.header;
    EXPECT_EQ(f.decDigits, c.expected.decDigits) << c.header;
    EXPECT_EQ(f.trailingOmitted, c.expected.trailingOmitted) << c.header;
  }
  // A 3.3 file lands where it belongs without --format.
  ObjectList target;
  // 12500 in 3.3 mm is 12.500 mm, or 1250, and -2500 gives -250.
  ASSERT_TRUE(Drill(";FILE_FORMAT=3:3\nM48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX12500Y-2500\nM30\n", target).ok());
  ASSERT_EQ(target.size(), 1u);
  EXPECT_EQ(target[0]->Pos, (TFloatPoint{1250, -250}));
}

// Tools defined where they are first used, and coordinates with a decimal point.
TEST(ExcellonRead, InlineToolsAndDecimalCoordinates) {
  ObjectList target;
  // The pad sits exactly at the first hit, X10.0 Y5.0 mm, so it takes the 0.8 mm drill as radius
  // 40. The second hit finds no pad and becomes a new hole with the 1.2 mm tool's radius of 60.
  target.push_back(NewPad({1000, 500}, kC1, kShapeRound, 60, 0));
  ASSERT_TRUE(Drill("M48\nMETRIC\n%\nT01C0.8\nX10.0Y5.0\nT02C1.2\nX20.5Y5.\nM30\n", target).ok());
  ASSERT_EQ(target.size(), 2u);
  EXPECT_FLOAT_EQ(target[0]->Size2, 40);
  EXPECT_EQ(target[1]->Pos, (TFloatPoint{2050, 500}));
  EXPECT_FLOAT_EQ(target[1]->Size2, 60);
}

TEST(ExcellonRead, HitsOnPadsViasAndBareHoles) {
  for (bool vias : {true, false}) {
    ObjectList target;
    target.push_back(NewPad({1000, 1000}, kC1, kShapeRound, 60, 0));
    // This pad is close enough to the C1 pad that one hit covers both. With createVias they become
    // one via; without it, each pad takes the drill.
    target.push_back(NewPad({1002, 997}, kC2, kShapeRound, 60, 0));  // within 4 units
    target.push_back(NewSmdPad({2000, 1000}, 100, kC1, 50));           // SMD pads take no drill
    target.push_back(NewPad({3000, 1000}, kC1, kShapeRound, 30, 0));
    ExcellonOptions options;
    options.format = kExcellonFormat32;
    options.unit = ExcellonUnit::Mm;
    options.createVias = vias;
    ImportStatus status =
        Drill("M48\nT01C0.8\nT02C1.0\n%\nX00500Y00500\nT01\nX01000Y01000\nX02000\nT2\nX03000\nY00000\nM30\n", target,
              options);
    ASSERT_TRUE(status.ok());
    // Three hits find no drillable pad and add bare holes. The count is the four pads plus those
    // three, less one when the two pads at 1000,1000 merge into a via.
    ASSERT_EQ(target.size(), vias ? 6u : 7u);
    const TObjekt& c1 = *target[0];
    EXPECT_EQ(c1.Via, vias ? 1 : 0);
    EXPECT_FLOAT_EQ(c1.Size2, 40);
    size_t k = 1;
    if (!vias) {
      EXPECT_FLOAT_EQ(target[1]->Size2, 40);
      ++k;
    }
    EXPECT_EQ(target[k]->Kind, kSmdPad);
    EXPECT_FLOAT_EQ(target[k + 1]->Size2, 50);  // tool 2 at x 3000
    EXPECT_FLOAT_EQ(target[k + 1]->Size1, 50);  // the ring grows to the drill
    // Bare holes: before any tool (radius 0), at the SMD pad, and at (3000, 0).
    const std::vector<std::pair<TFloatPoint, float>> holes{{{500, 500}, 0}, {{2000, 1000}, 40}, {{3000, 0}, 50}};
    for (size_t i = 0; i < holes.size(); ++i) {
      // Bare holes follow the remaining pads in hit order, each on kC2 with no clearance.
      const TObjekt& hole = *target[k + 2 + i];
      EXPECT_EQ(hole.Kind, kPad);
      EXPECT_EQ(hole.Layer, kC2);
      EXPECT_EQ(hole.Pos, holes[i].first);
      EXPECT_FLOAT_EQ(hole.Size1, holes[i].second);
      EXPECT_FLOAT_EQ(hole.Size2, holes[i].second);
      EXPECT_EQ(hole.Clearance, 0);
      EXPECT_TRUE(IsBareHole(hole));
    }
  }
}

// Under one hole: one through-plated pad only where it is exactly what every copper layer drew;
// otherwise each layer keeps its pad and a ringless plated hole joins them.
TEST(ExcellonRead, ThroughPlatingKeepsEachLayersPad) {
  struct PadSpec {
    uint8_t layer, shape;
    float outer;
  };
  struct Case {
    const char* name;
    std::vector<PadSpec> pads;
    bool innerElsewhere;  // the inner files drew something, not here
    bool merged;
  };
  // A pad that differs in size or shape stops the merge. So do inner layers that have copper
  // elsewhere but no pad here.
  const Case cases[] = {
      {"same pads", {{kC1, kShapeRound, 60}, {kC2, kShapeRound, 60}}, false, true},
      {"smaller bottom pad", {{kC1, kShapeRound, 60}, {kC2, kShapeRound, 50}}, false, false},
      {"square top, round bottom", {{kC1, kShapeSquare, 100}, {kC2, kShapeRound, 60}}, false, false},
      {"no inner pad", {{kC1, kShapeRound, 60}, {kC2, kShapeRound, 60}}, true, false},
      {"a pad on all four", {{kC1, kShapeRound, 60}, {kC2, kShapeRound, 60}, {kI1, kShapeRound, 60}, {kI2, kShapeRound, 60}},
       true, true},
  };
  for (const auto& c : cases) {
    ObjectList target;
    for (const PadSpec& p : c.pads) target.push_back(NewPad({1000, 1000}, p.layer, p.shape, p.outer, 0));
    if (c.innerElsewhere)
      for (uint8_t layer : {kI1, kI2}) {
        auto t = NewTrack(20, layer);
        AddPoint(*t, {5000, 0});
        AddPoint(*t, {6000, 0});
        target.push_back(std::move(t));
      }
    ExcellonOptions options;
    options.format = kExcellonFormat32;
    options.unit = ExcellonUnit::Mm;
    ASSERT_TRUE(Drill("M48\nT01C0.8\n%\nT01\nX01000Y01000\nM30\n", target, options).ok()) << c.name;
    std::vector<const TObjekt*> pads, holes;
    // Size2 above 0 marks the drilled object; pads the drill did not take keep the Size2 of 0 they
    // were made with.
    for (const auto& o : target)
      if (o->Kind == kPad && o->Size2 > 0) holes.push_back(o.get());
      else if (o->Kind == kPad) pads.push_back(o.get());
    ASSERT_EQ(holes.size(), 1u) << c.name;  // drilled once
    EXPECT_EQ(holes[0]->Via, 1) << c.name;
    EXPECT_FLOAT_EQ(holes[0]->Size2, 40) << c.name;
    if (c.merged) {
      EXPECT_TRUE(pads.empty()) << c.name;
      EXPECT_FLOAT_EQ(holes[0]->Size1, 60) << c.name;
      continue;
    }
    // A ring-less plated hole: no copper on any layer, every pad as its file drew it.
    EXPECT_TRUE(IsBareHole(*holes[0])) << c.name;
    // The pads must come back in the order, layer and shape they were added in.
    ASSERT_EQ(pads.size(), c.pads.size()) << c.name;
    for (size_t i = 0; i < pads.size(); ++i) {
      EXPECT_EQ(pads[i]->Layer, c.pads[i].layer) << c.name;
      EXPECT_EQ(pads[i]->Shape, c.pads[i].shape) << c.name;
      EXPECT_FLOAT_EQ(pads[i]->Size1, c.pads[i].outer) << c.name;
      EXPECT_EQ(pads[i]->Via, 0) << c.name;
    }
  }
}

TEST(ExcellonRead, ToolTableStartsEmptyForEveryFile) {
  ObjectList target;
  // In 2.4 inch, T1C1.0 is a diameter of 2540, or radius 1270, and X010000 is 1.0000 in.
  ASSERT_TRUE(Drill("M48\nT1C1.0\n%\nT1\nX010000Y010000\n", target).ok());
  // The second file uses T1 without defining it, so its hit gets radius 0. The hit after T0 still
  // counts, which makes three objects.
  ImportStatus second = Drill("M48\n%\nT1\nX020000Y010000\nT300\nT0\nX030000Y010000\n", target);
  ASSERT_TRUE(second.ok());
  ASSERT_EQ(target.size(), 3u);
  EXPECT_FLOAT_EQ(target[0]->Size2, 1270);
  EXPECT_FLOAT_EQ(target[1]->Size2, 0);  // T1 undefined in this file
  ASSERT_EQ(second.warnings.size(), 1u);  // T300; T0 only unloads the tool
  EXPECT_EQ(second.warnings[0].args[2], "300");
}

TEST(ExcellonRead, SlotsBecomeSlottedHoles) {
  struct Slot {
    TFloatPoint a, b;
  };
  struct Case {
    const char* name;
    const char* body;  // after the header "M48 METRIC T1C1.0 %" in format 3.2, and "T1"
    std::vector<Slot> slots;
    size_t roundHoles;
    const char* warning;
  };
  // The body uses format 3.2 mm, so X01000 is 10.00 mm, or 1000, and T1C1.0 gives every hole
  // radius 50. G85 joins the hit before it to the point after it. M15 with G01 moves cuts strokes
  // until M16 or M17, and G05 returns to drilling, where X05000Y05000 is a round hole. A missing
  // end, a zero-length slot or an arc still yields holes, with a warning.
  const Case cases[] = {
      {"G85", "X01000Y01000G85X03000Y01000\nX05000Y05000\n", {{{1000, 1000}, {3000, 1000}}}, 1, ""},
      {"G85 keeps the other axis", "X01000Y01000G85Y03000\n", {{{1000, 1000}, {1000, 3000}}}, 0, ""},
      {"routed", "G00X01000Y01000\nM15\nG01X01000Y04000\nM16\nG05\nX05000Y05000\n",
       {{{1000, 1000}, {1000, 4000}}}, 1, ""},
      // A path of two strokes, moves with the tool up drill nothing.
      {"routed path", "G00X00000Y00000\nM15\nG01X02000Y00000\nX02000Y02000\nM17\nX09000Y09000\nG05\n",
       {{{0, 0}, {2000, 0}}, {{2000, 0}, {2000, 2000}}}, 0, ""},
      {"no M16", "G00X00000Y00000\nM15\nG01X02000Y00000\nG05\n", {{{0, 0}, {2000, 0}}}, 0, "ExcellonRouteUnended"},
      {"no M16 at the end", "G00X00000Y00000\nM15\nG01X02000Y00000\n", {{{0, 0}, {2000, 0}}}, 0,
       "ExcellonRouteUnended"},
      {"zero length", "X01000Y01000G85X01000Y01000\n", {}, 1, "ExcellonZeroSlot"},
      {"routed arc", "G00X00000Y00000\nM15\nG03X02000Y00000A10\nM16\n", {{{0, 0}, {2000, 0}}}, 0, "ExcellonRouteArc"},
  };
  for (const auto& c : cases) {
    ObjectList target;
    ExcellonOptions options;
    options.format = kExcellonFormat32;
    ImportStatus status = Drill(std::string("M48\nMETRIC\nT1C1.0\n%\nT1\n") + c.body + "M30\n", target, options);
    ASSERT_TRUE(status.ok()) << c.name << ": " << Tr(status.error, kLangEn);
    size_t slots = 0, round = 0;
    for (const auto& o : target) {
      ASSERT_EQ(o->Kind, kPad) << c.name;
      EXPECT_FLOAT_EQ(o->Size2, 50) << c.name;
      EXPECT_TRUE(IsBareHole(*o)) << c.name;
      if (!IsSlot(*o)) {
        ++round;
        continue;
      }
      ASSERT_LT(slots, c.slots.size()) << c.name;
      EXPECT_EQ(o->Points[0], c.slots[slots].a) << c.name;
      EXPECT_EQ(o->Points[1], c.slots[slots].b) << c.name;
      ++slots;
    }
    EXPECT_EQ(slots, c.slots.size()) << c.name;
    EXPECT_EQ(round, c.roundHoles) << c.name;
    if (*c.warning) {
      ASSERT_EQ(status.warnings.size(), 1u) << c.name;
      EXPECT_EQ(status.warnings[0].id, c.warning) << c.name;
      EXPECT_EQ(status.warnings[0].args[0], "holes.drl");
    } else {
      EXPECT_TRUE(status.warnings.empty()) << c.name;
    }
  }
}

TEST(ExcellonRead, ErrorsNameFileAndLineAndKeepWhatWasDone) {
  const std::pair<const char*, const char*> cases[] = {
      {"T1X\n", "6"}, {"X1.5.2Y0\n", "6"}, {"Y12A\n", "6"}, {"X99999999999999\n", "6"}};
  for (const auto& [bad, line] : cases) {
    ObjectList target;
    ImportStatus status = Drill(std::string("M48\nT1C0.5\n%\nT1\nX010000Y010000\n") + bad + "X020000\n", target);
    EXPECT_FALSE(status.ok()) << bad;
    ASSERT_EQ(status.error.args.size(), 3u);
    EXPECT_EQ(status.error.args[0], "holes.drl");
    EXPECT_EQ(status.error.args[1], line) << bad;
    EXPECT_EQ(target.size(), 1u) << bad;
  }
  ObjectList target;
  // A tool number missing before C gives ImportBadNumber.
  EXPECT_EQ(Drill("M48\nTC0.5\n", target).error.id, "ImportBadNumber");
}

}  // namespace
}  // namespace tf
