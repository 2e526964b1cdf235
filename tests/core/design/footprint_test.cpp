// KiCad footprints: every pad shape and drill kind, rotated pads, a custom pad and the silkscreen
// primitives become the objects they describe; courtyard and fabrication drawings are left out
// with a note; library lookup by qualified and plain names and through a mapping file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "design/footprint_library.h"
#include "model/geometry.h"
#include "test_files.h"

namespace tf {
namespace {

const std::string kData = std::string(TF_TEST_DATA) + "/design/";

const TObjekt* PadNumbered(const Footprint& fp, const std::string& pin, uint8_t layer = 0) {
  for (const auto& o : fp.objects)
    if (o->IsPadLike() && o->Pin == pin && (layer == 0 || o->Layer == layer)) return o.get();
  return nullptr;
}

TEST(KicadFootprint, EveryPadShapeAndDrill) {
  FootprintResult r = ReadKicadFootprint(kData + "shapes/every_pad.kicad_mod");
  ASSERT_TRUE(r.ok) << Tr(r.error, kLangEn);
  const Footprint& fp = r.footprint;
  struct Case {
    const char* pin;
    uint8_t kind, layer, shape;
    float x, y;          // centre, board units
    float size1, size2;  // pad radii, or SMD width and height
    uint8_t via;
  };
  // y is flipped: the file's y grows downwards.
  const Case cases[] = {
      {"1", kPad, kC1, kShapeRound, -400, 300, 50, 0, 0},
      {"2", kSmdPad, kC1, 0, -200, 300, 100, 200, 0},
      {"3", kPad, kC1, kShapeOblongH, 0, 300, 50, 0, 0},
      {"4", kSmdPad, kC1, 0, 200, 300, 150, 100, 0},  // 1.5:1 oval: its bounding rectangle
      {"5", kSmdPad, kC1, 0, 400, 300, 100, 100, 0},
      {"6", kSmdPad, kC2, 0, -400, -300, 100, 100, 0},
      {"7", kPad, kC1, kShapeRound, -200, -300, 80, 40, 1},
      {"8", kPad, kC1, kShapeOblongH, 0, -300, 50, 30, 1},  // turned below; oval drill round
      {"A1", kPad, kC1, kShapeRound, 400, -300, 25, 0, 0},
  };
  for (const Case& c : cases) {
    const TObjekt* p = PadNumbered(fp, c.pin);
    ASSERT_TRUE(p) << c.pin;
    EXPECT_EQ(p->Kind, c.kind) << c.pin;
    EXPECT_EQ(p->Layer, c.layer) << c.pin;
    if (c.kind == kPad) {
      EXPECT_EQ(p->Shape, c.shape) << c.pin;
    }
    TFloatPoint centre = p->Pos;  // a trapezoid's corner midpoint is off its centre
    if (c.kind == kSmdPad) {
      centre = {0, 0};
      for (TFloatPoint q : p->Points) centre = {centre.x + q.x / 4, centre.y + q.y / 4};
    }
    EXPECT_NEAR(centre.x, c.x, 0.01) << c.pin;
    EXPECT_NEAR(centre.y, c.y, 0.01) << c.pin;
    EXPECT_NEAR(p->Size1, c.size1, 0.01) << c.pin;
    EXPECT_NEAR(p->Size2, c.size2, 0.01) << c.pin;
    EXPECT_EQ(p->Via, c.via) << c.pin;
  }
  // The 45-degree rectangle: its first corner turned counter-clockwise about the centre.
  const TObjekt* rot = PadNumbered(fp, "2");
  TFloatPoint corner = RotatePoint({-250, 400}, {-200, 300}, 45);
  EXPECT_NEAR(rot->Points[0].x, corner.x, 0.05);
  EXPECT_NEAR(rot->Points[0].y, corner.y, 0.05);
  EXPECT_NEAR(SmdAngle(*rot), 315, 0.01);  // clockwise degrees
  // The oblong pad turned 90 degrees stands upright.
  const TObjekt* upright = PadNumbered(fp, "8");
  ASSERT_EQ(upright->Points.size(), 2u);
  EXPECT_NEAR(upright->Points[0].x, upright->Points[1].x, 0.01);
  EXPECT_NEAR(std::fabs(upright->Points[0].y - upright->Points[1].y), 100, 0.01);
  // The trapezoid: delta y 0.4 mm moves each bottom corner 0.2 mm out and each top corner 0.2 mm in.
  const TObjekt* trap = PadNumbered(fp, "5");
  EXPECT_NEAR(trap->Points[1].x - trap->Points[0].x, 60, 0.05);
  EXPECT_NEAR(trap->Points[2].x - trap->Points[3].x, 140, 0.05);
  EXPECT_GT(trap->Points[0].y, trap->Points[3].y);
  // The hole without copper, and the custom pad's square as a zone on its copper.
  int bareHoles = 0, copperZones = 0;
  for (const auto& o : fp.objects) {
    bareHoles += o->Kind == kPad && IsBareHole(*o);
    if (o->Kind == kZone && o->Layer == kC1) {
      ++copperZones;
      ASSERT_EQ(o->Points.size(), 4u);
      EXPECT_NEAR(o->Points[2].x, 500, 0.01);
      EXPECT_NEAR(o->Points[2].y, -400, 0.01);
    }
  }
  EXPECT_EQ(bareHoles, 1);
  EXPECT_EQ(copperZones, 1);

  // Silkscreen: a ring, an arc, a filled polygon on the bottom, the user text; nothing from the
  // courtyard and fabrication layers, which the notes name.
  int rings = 0, arcs = 0, bottomZones = 0, texts = 0;
  for (const auto& o : fp.objects) {
    if (o->Kind == kCircle && o->Layer == kS1) (o->Spokes == o->Width ? rings : arcs)++;
    bottomZones += o->Kind == kZone && o->Layer == kS2;
    texts += o->Kind == kText && o->Text == "TOP";
    EXPECT_TRUE(o->Layer != kS1 || o->Kind != kTrack) << "a courtyard or fabrication line was taken over";
  }
  EXPECT_EQ(rings, 1);
  EXPECT_EQ(arcs, 1);
  EXPECT_EQ(bottomZones, 1);
  EXPECT_EQ(texts, 1);
  const TObjekt* arc = nullptr;
  for (const auto& o : fp.objects)
    if (o->Kind == kCircle && o->Spokes != o->Width) arc = o.get();
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->Pos.x, 500, 0.5);  // the arc (4,0) (5,-1) (6,0) is the upper half of a circle about (5,0)
  EXPECT_NEAR(arc->Pos.y, 0, 0.5);
  EXPECT_EQ(arc->Spokes, 0);
  EXPECT_EQ(arc->Width, 180);
  ASSERT_TRUE(fp.referenceAt);
  EXPECT_NEAR(fp.referenceAt->y, 500, 0.01);
  EXPECT_EQ(fp.referenceHeight, 120);

  bool courtyardNoted = false, ovalNoted = false, drillNoted = false;
  for (const Message& m : fp.notes) {
    courtyardNoted |= m.id == "FootprintLayersIgnored" && m.args.at(1).find("F.CrtYd") != std::string::npos &&
                      m.args.at(1).find("F.Fab") != std::string::npos;
    ovalNoted |= m.id == "FootprintShapeApproximated" && m.args.at(2) == "4";
    drillNoted |= m.id == "FootprintOvalDrill" && m.args.at(2) == "8";
  }
  EXPECT_TRUE(courtyardNoted);
  EXPECT_TRUE(ovalNoted);
  EXPECT_TRUE(drillNoted);
}

TEST(KicadFootprint, KicadFiveModuleAndBadNumbers) {
  FootprintResult old = ReadKicadFootprint(kData + "Fixture.pretty/PinHeader_1x02.kicad_mod");
  ASSERT_TRUE(old.ok) << Tr(old.error, kLangEn);
  EXPECT_EQ(old.footprint.Pins(), (std::vector<std::string>{"1", "2"}));
  const TObjekt* p1 = PadNumbered(old.footprint, "1");
  EXPECT_EQ(p1->Shape, kShapeSquare);
  EXPECT_EQ(p1->Via, 1);
  EXPECT_NEAR(PadCentre(*PadNumbered(old.footprint, "2")).y, -254, 0.01);
  // KiCad 5 arc: centre (0,0), from (-1.33,0) through 90 degrees clockwise on screen: the upper left
  // quarter, from 90 to 180 degrees counter-clockwise with y upwards.
  const TObjekt* arc = nullptr;
  for (const auto& o : old.footprint.objects)
    if (o->Kind == kCircle) arc = o.get();
  ASSERT_TRUE(arc);
  EXPECT_EQ(arc->Spokes, 90);
  EXPECT_EQ(arc->Width, 180);

  FootprintResult bad = ReadKicadFootprint(kData + "shapes/bad_number.kicad_mod");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.error.id, "FootprintBadNumber");
  EXPECT_EQ(bad.error.args.at(1), "2");
  EXPECT_EQ(bad.error.args.at(2), "zz");
  EXPECT_EQ(ParseKicadFootprint("(kicad_pcb)", "x.kicad_mod").error.id, "FootprintNotFootprint");
}

TEST(FootprintLibrary, QualifiedPlainAndMappedNames) {
  auto dir = testing::FreshTestDir("footprint_library");
  std::ofstream(dir / "map.txt") << "# netlist name = library name\nRES_0805 = Fixture:R_0805\n\n";
  std::ofstream(dir / "badmap.txt") << "RES_0805 = Fixture:R_0805\njust a name\n";
  FootprintLibrary lib;
  ASSERT_TRUE(lib.Open({kData, kData + "missing-folder"}, (dir / "map.txt").string()).empty());
  EXPECT_NE(lib.Find("Fixture:R_0805"), nullptr);
  EXPECT_NE(lib.Find("C_0805"), nullptr);
  EXPECT_EQ(lib.Find("Fixture:R_0805"), lib.Find("RES_0805"));
  EXPECT_EQ(lib.Find("Fixture:R_0603"), nullptr);
  EXPECT_EQ(lib.Find("Fixture:R_0805")->Pins(), (std::vector<std::string>{"1", "2"}));
  Message broken;
  EXPECT_EQ(lib.Find("bad_number", &broken), nullptr);
  EXPECT_EQ(broken.id, "FootprintBadNumber");

  FootprintLibrary other;
  Message m = other.Open({kData}, (dir / "badmap.txt").string());
  EXPECT_EQ(m.id, "MapBadLine");
  EXPECT_EQ(m.args.at(1), "2");
}

}  // namespace
}  // namespace tf
