// A netlist onto a board: parts placed apart below the board as components with their nets and
// minimal bands; the same netlist again changes nothing; a changed netlist gives exactly its
// changes and keeps routed copper; bad input leaves the board as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "connect/connections.h"
#include "design/netlist_import.h"
#include "design/placement.h"
#include "files/layout_file.h"
#include "model/component.h"
#include "model/geometry.h"
#include "model/selection.h"

namespace tf {
namespace {

const std::string kData = std::string(TF_TEST_DATA) + "/design/";

// Each test gets its own project with one board and a library opened on the Fixture.pretty folder
// only, so every footprint a netlist names must come from that folder; Open returning an empty
// message is taken as success.
struct Fixture {
  TProjekt p;
  FootprintLibrary lib;
  Fixture() {
    AddBoard(p, "Board 1");
    EXPECT_TRUE(lib.Open({kData + "Fixture.pretty"}).empty());
  }
  // Reads the netlist from the test data and imports it onto the project's objects and working
  // board; calling it again on the same fixture imports over what the first call left. With
  // removeMissing false, parts absent from the netlist are reported but kept.
  NetlistImportResult Import(const std::string& file, bool removeMissing = false) {
    NetlistResult n = ReadNetlist(kData + file);
    EXPECT_TRUE(n.ok) << Tr(n.error, kLangEn);
    NetlistImportOptions o;
    o.removeMissing = removeMissing;
    return ImportNetlist(p.Objects(), p.working, n.netlist, lib, o);
  }
  // Each band appears in the ConnectionList of both pads it joins, so the sum over all pad-like
  // objects is halved: five bands give ten entries and a result of 5.
  int Bands() const {
    int n = 0;
    for (const auto& o : const_cast<TProjekt&>(p).Objects())
      if (o->IsPadLike()) n += int(o->ConnectionList.size());
    return n / 2;
  }
  std::set<std::string> Refs() {
    std::set<std::string> out;
    for (const Component* c : ListComponents(p.Objects())) out.insert(c->Reference);
    return out;
  }
  // Translating to English lets the tests compare the report with exact expected sentences, in
  // order.
  std::vector<std::string> Changes(const NetlistReport& r) {
    std::vector<std::string> out;
    for (const Message& m : r.changes) out.push_back(Tr(m, kLangEn));
    return out;
  }
};

TEST(NetlistImport, PlacesPartsApartBelowTheBoardWithNetsAndBands) {
  // Both netlist formats must give the same result, each on a fresh fixture so the second file is
  // not imported over the first.
  for (const char* file : {"divider.net", "divider.asc"}) {
    Fixture f;
    NetlistImportResult r = f.Import(file);
    ASSERT_TRUE(r.ok) << file;
    EXPECT_EQ(r.report.added, 4) << file;
    EXPECT_EQ(f.Refs(), (std::set<std::string>{"C1", "J1", "R1", "R2"}));
    // Spanning trees: VCC 2 pads, /MID 3, GND 3 -> 1 + 2 + 2 bands.
    EXPECT_EQ(f.Bands(), 5) << file;
    EXPECT_EQ(r.report.bands, 5);
    EXPECT_EQ(r.report.nets, 3);

    ObjectList& list = f.p.Objects();
    // Holds the extents of parts already checked, so each new part is tested against all earlier
    // ones.
    std::vector<Extent> boxes;
    for (const Component* c : ListComponents(list)) {
      Extent e;
      std::set<int32_t> groups;
      for (size_t i : ComponentMembers(list, c)) {
        e.Add(BoundingRect(*list[i]));
        // Every member of a component is expected to carry the same last group, so the set must
        // end with one entry.
        groups.insert(list[i]->Groups.back());
      }
      EXPECT_EQ(groups.size(), 1u) << c->Reference << ": one group";
      // The part's highest point must lie under -SizeY, which the test takes as the board's lower
      // edge.
      EXPECT_LT(e.maxY, -f.p.working.SizeY) << c->Reference << " lies below the board";
      for (const Extent& b : boxes)
        EXPECT_TRUE(e.minX >= b.maxX || e.maxX <= b.minX || e.minY >= b.maxY || e.maxY <= b.minY)
            << c->Reference << " overlaps another part";
      boxes.push_back(e);
      const TObjekt* ref = ReferenceText(list, c);
      ASSERT_TRUE(ref) << c->Reference;
      EXPECT_EQ(ref->Layer, kS1);
    }
    const Component* r1 = FindComponent(list, "R1");
    EXPECT_EQ(r1->Value, "10k");
    EXPECT_EQ(ComponentPins(list, r1, "2").at(0)->Net, "/MID");
    EXPECT_EQ(ComponentPins(list, FindComponent(list, "J1"), "1").at(0)->Net, "VCC");

    // The same netlist again: nothing to do.
    std::vector<uint8_t> before = SerializeLayout(f.p);
    NetlistImportResult again = f.Import(file);
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.report.changed) << file;
    EXPECT_TRUE(again.report.changes.empty());
    EXPECT_EQ(SerializeLayout(f.p), before) << file;
  }
}

TEST(NetlistImport, BandsTakeTheShortestTreeAndSkipWhatCopperJoins) {
  Fixture f;
  ASSERT_TRUE(f.Import("divider.net").ok);
  ObjectList& list = f.p.Objects();
  // Route R1.2 to R2.1 with a track: the /MID band between them is no longer needed.
  TObjekt* a = ComponentPins(list, FindComponent(list, "R1"), "2").at(0);
  TObjekt* b = ComponentPins(list, FindComponent(list, "R2"), "1").at(0);
  auto track = NewTrack(25, kC1);
  AddPoint(*track, PadCentre(*a));
  AddPoint(*track, PadCentre(*b));
  list.push_back(std::move(track));
  NetlistImportResult r = f.Import("divider.net");
  ASSERT_TRUE(r.ok);
  // The track already joins R1.2 and R2.1, so /MID's three pads need one band instead of two and
  // the total drops from 5 to 4.
  EXPECT_FALSE(HasConnection(*a, *b));
  EXPECT_EQ(f.Bands(), 4);
  EXPECT_TRUE(r.report.changed);
  // Band changes set changed but add no lines to changes.
  EXPECT_TRUE(r.report.changes.empty()) << "bands are not listed one by one";
}

TEST(NetlistImport, ChangedNetlistGivesExactlyItsChangesAndKeepsTracks) {
  Fixture f;
  ASSERT_TRUE(f.Import("divider.net").ok);
  ObjectList& list = f.p.Objects();
  // Move R2 and J1 onto the board and route R2.2 (GND) straight to J1.2 (GND), which is /LOW
  // in the new netlist.
  auto moveTo = [&](const Component* part, const std::string& pin, TFloatPoint at) {
    TFloatPoint c = PadCentre(*ComponentPins(list, part, pin).at(0));
    for (size_t i : ComponentMembers(list, part)) MoveObject(*list[i], at.x - c.x, at.y - c.y);
    return ComponentPins(list, part, pin).at(0);
  };
  const Component* r2 = FindComponent(list, "R2");
  TObjekt* r2p2 = moveTo(r2, "2", {5000, -6000});
  TObjekt* j1p2 = moveTo(FindComponent(list, "J1"), "2", {8000, -6000});
  auto track = NewTrack(25, kC1);
  AddPoint(*track, PadCentre(*r2p2));
  AddPoint(*track, PadCentre(*j1p2));
  list.push_back(std::move(track));
  // Kept so the test can check after the re-imports that R2 still sits where it was moved.
  TFloatPoint r2At = PadCentre(*r2p2);

  NetlistImportResult kept = f.Import("divider_v2.net");
  ASSERT_TRUE(kept.ok);
  // The expected order is the removal note, value change, addition, net change and finally the
  // short made by the existing track, which is kept and only counted in shorts.
  EXPECT_EQ(f.Changes(kept.report),
            (std::vector<std::string>{"C1 is not in the netlist (kept; remove it with --remove-missing)",
                                      "Value of R2: 10k -> 22k", "Added R3 (1k, Fixture:R_0805)",
                                      "R2 pin 2: net GND -> /LOW",
                                      "A track joins the nets /LOW and GND (kept; the design rule check marks it)"}));
  EXPECT_TRUE(FindComponent(list, "C1"));
  EXPECT_EQ(kept.report.shorts, 1);

  // The second import with removeMissing already finds the value, the new part and the net change
  // in place, so only the removal of C1 and the still present short are reported.
  NetlistImportResult removed = f.Import("divider_v2.net", true);
  ASSERT_TRUE(removed.ok);
  EXPECT_EQ(f.Changes(removed.report),
            (std::vector<std::string>{"Removed C1",
                                      "A track joins the nets /LOW and GND (kept; the design rule check marks it)"}));
  EXPECT_EQ(f.Refs(), (std::set<std::string>{"J1", "R1", "R2", "R3"}));
  // Tracks belonging to a part are excluded; exactly one free track, the one laid by hand, must
  // survive both imports.
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& o) { return o->Kind == kTrack && !o->Part; }), 1);
  // R2 stayed where it was moved, with its new value.
  const Component* now = FindComponent(list, "R2");
  EXPECT_EQ(now->Value, "22k");
  TFloatPoint at = PadCentre(*ComponentPins(list, now, "2").at(0));
  EXPECT_EQ(at.x, r2At.x);
  EXPECT_EQ(at.y, r2At.y);
}

TEST(NetlistImport, FootprintSwapKeepsPositionRotationAndSide) {
  Fixture f;
  ASSERT_TRUE(f.Import("divider.net").ok);
  ObjectList& list = f.p.Objects();
  const Component* c1 = FindComponent(list, "C1");
  std::vector<size_t> members = ComponentMembers(list, c1);
  TFloatPoint pin1 = PadCentre(*ComponentPins(list, c1, "1").at(0));
  // Turning every member about pin 1 keeps that pin fixed; afterwards pin 2 must lie at the same
  // x, so the part stands upright.
  for (size_t i : members) RotateObject(*list[i], pin1, 270);  // a quarter turn counter-clockwise
  TFloatPoint pin2 = PadCentre(*ComponentPins(list, c1, "2").at(0));
  EXPECT_NEAR(pin2.x, pin1.x, 0.01);

  NetlistResult n = ReadNetlist(kData + "divider.net");
  ASSERT_TRUE(n.ok);
  n.netlist.parts[0].footprint = "Fixture:R_0805";  // C1 becomes an 0805 resistor footprint
  NetlistImportResult r = ImportNetlist(list, f.p.working, n.netlist, f.lib);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.report.footprints, 1);
  const Component* swapped = FindComponent(list, "C1");
  EXPECT_EQ(swapped->Footprint, "Fixture:R_0805");
  // R_0805 pads are 1.825 mm apart about the same origin as C_0805's 1.9 mm: still upright, same centre.
  TFloatPoint q1 = PadCentre(*ComponentPins(list, swapped, "1").at(0));
  TFloatPoint q2 = PadCentre(*ComponentPins(list, swapped, "2").at(0));
  EXPECT_NEAR(q1.x, q2.x, 0.05);
  EXPECT_NEAR((q1.y + q2.y) / 2, (pin1.y + pin2.y) / 2, 0.05);
  // Board units are hundredths of a millimetre here, so the 1.825 mm pad spacing of R_0805 becomes
  // 182.5, with pin 2 above pin 1.
  EXPECT_NEAR(q2.y - q1.y, 182.5, 0.05);
  EXPECT_EQ(ComponentPins(list, swapped, "1").at(0)->Net, "/MID");
}

TEST(NetlistImport, BadInputListsEveryProblemAndChangesNothing) {
  Fixture f;
  ASSERT_TRUE(f.Import("divider.net").ok);
  std::vector<uint8_t> before = SerializeLayout(f.p);
  NetlistResult n = ReadNetlist(kData + "divider.net");
  ASSERT_TRUE(n.ok);
  // The last field is the netlist line that errors cite: U1 names a footprint the library lacks,
  // U2 names none.
  n.netlist.parts.push_back({"U1", "NE555", "Fixture:SOIC-8", {}, 40});
  n.netlist.parts.push_back({"U2", "NE555", "", {}, 41});
  n.netlist.nets[0].nodes.push_back({"R1", "3", 42});
  NetlistImportResult r = ImportNetlist(f.p.Objects(), f.p.working, n.netlist, f.lib);
  EXPECT_FALSE(r.ok);
  std::vector<std::string> ids;
  // args.at(1) is the line number, so each entry pairs a problem with its line; the missing pin is
  // expected before the two part problems.
  for (const Message& m : r.errors) ids.push_back(m.id + ":" + m.args.at(1));
  EXPECT_EQ(ids, (std::vector<std::string>{"NetlistMissingPin:42", "NetlistFootprintNotFound:40",
                                           "NetlistNoFootprint:41"}));
  EXPECT_EQ(Tr(r.errors[1], kLangEn),
            kData + "divider.net, line 40: the footprint \"Fixture:SOIC-8\" of U1 is not in the libraries.");
  // Despite three errors the layout must be byte for byte what it was before the failed import.
  EXPECT_EQ(SerializeLayout(f.p), before);
}

}  // namespace
}  // namespace tf
