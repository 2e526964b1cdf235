// Components in the layout file: version 6 only when there are some, the component section read
// back exactly, its damage reported with the offset and the project left untouched, and the JSON
// dump/build round trip.
#include <gtest/gtest.h>

#include <algorithm>

#include "files/json_project.h"
#include "files/layout_file.h"
#include "fixture_bytes.h"
#include "model/component.h"
#include "text/stroke_text.h"

namespace tf {
namespace {

using test::Bytes;

// A board with a resistor (two pads, its reference text) beside an ordinary track.
TProjekt ProjectWithResistor() {
  // Object 0 is the track; the final loop starts at 1, so only the two pads and the text share the
  // one Component and group 1, which the tests expect as members 1, 2 and 3 with no part on object
  // 0.
  TProjekt p;
  AddBoard(p, "Board 1");
  ObjectList& list = p.Objects();
  // One shared Component with two extra fields; reading must rebuild a single component for
  // ListComponents to report one entry.
  auto part = std::make_shared<const Component>(
      Component{"R1", "10k", "Resistor_SMD:R_0805", {{"MPN", "RC0805FR-0710KL"}, {"Tolerance", "1%"}}});
  list.push_back(NewTrack(25, kC1));
  AddPoint(*list.back(), {0, 0});
  AddPoint(*list.back(), {100, 0});
  for (int pin = 1; pin <= 2; ++pin) {
    auto pad = NewSmdPad({1000 + 200 * pin, -1000}, 120, kC1, 130);
    pad->Pin = std::to_string(pin);
    // Different nets per pad let the test tell them apart after reading by pin name.
    pad->Net = pin == 1 ? "VCC" : "Net-(R1-Pad2)";
    list.push_back(std::move(pad));
  }
  list.push_back(NewText({1100, -800}, "R1", false, false, kS1, 1, 1, 100, 0));
  BuildTextStrokes(*list.back());
  for (size_t i = 1; i < list.size(); ++i) {
    list[i]->Part = part;
    AddGroup(*list[i], 1);
  }
  return p;
}

TEST(LayoutV6, ComponentsRoundTripAndOnlyThenVersion6) {
  TProjekt p = ProjectWithResistor();
  std::vector<uint8_t> bytes = SerializeLayout(p);
  ASSERT_GE(bytes.size(), 4u);
  // The first byte holds the format version; the size assertion guards the index.
  EXPECT_EQ(bytes[0], 6);

  TProjekt q;
  LayoutReadResult r = ReadLayoutBytes(bytes, q, ReadMode::kOpen, "r.tfl");
  ASSERT_TRUE(r.ok) << Tr(r.error, kLangEn);
  EXPECT_EQ(r.version, 6);
  const ObjectList& list = q.Objects();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_FALSE(list[0]->Part);
  std::vector<const Component*> parts = ListComponents(list);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(*parts[0], *p.Objects()[1]->Part);
  EXPECT_EQ(parts[0]->Field("MPN"), "RC0805FR-0710KL");
  EXPECT_EQ(ComponentMembers(list, parts[0]), (std::vector<size_t>{1, 2, 3}));
  ASSERT_EQ(ComponentPins(list, parts[0], "2").size(), 1u);
  EXPECT_EQ(ComponentPins(list, parts[0], "2")[0]->Net, "Net-(R1-Pad2)");
  EXPECT_EQ(list[1]->Net, "VCC");
  EXPECT_EQ(ReferenceText(list, parts[0]), list[3].get());
  // Writing the read-back project gives the same bytes, so reading loses nothing from the
  // component section.
  EXPECT_EQ(SerializeLayout(q), bytes);

  // The same project without its component data is version 5 again, as it always was.
  for (auto& o : p.Objects()) {
    o->Part.reset();
    o->Pin.clear();
    o->Net.clear();
  }
  std::vector<uint8_t> plain = SerializeLayout(p);
  EXPECT_EQ(plain[0], 5);
  // Version 6 is version 5 with the section inserted after the links: the rest is unchanged.
  const size_t tail = 4 + 3 * 101 + 4;
  EXPECT_TRUE(std::equal(plain.begin() + 4, plain.end() - tail, bytes.begin() + 4));
  EXPECT_TRUE(std::equal(plain.end() - tail, plain.end(), bytes.end() - tail));
  TProjekt v5;
  ASSERT_TRUE(ReadLayoutBytes(plain, v5, ReadMode::kOpen, "p.tfl").ok);
  // A plain version-5 file also reads and writes back byte for byte.
  EXPECT_EQ(SerializeLayout(v5), plain);
}

TEST(LayoutV6, JsonDumpAndBuildKeepComponents) {
  TProjekt p = ProjectWithResistor();
  std::string dump = ProjectToJson(p, 6);
  EXPECT_NE(dump.find("\"Reference\""), std::string::npos);
  TProjekt q;
  MacroContent m;
  JsonBuildResult built = BuildFromJson(dump, q, m);
  ASSERT_TRUE(built.ok) << Tr(built.error, kLangEn);
  // The rebuilt project dumps to identical JSON and writes identical layout bytes, so components
  // survive the JSON path.
  EXPECT_EQ(ProjectToJson(q, 6), dump);
  EXPECT_EQ(SerializeLayout(q), SerializeLayout(p));

  // A part index that names no component is refused.
  std::string bad = dump;
  // "Part":0 is 8 characters, so only the index digit changes, in its first occurrence; with one
  // component in the dump, index 3 names none.
  bad.replace(bad.find("\"Part\":0"), 8, "\"Part\":3");
  EXPECT_FALSE(BuildFromJson(bad, q, m).ok);
}

// Version-6 file of one empty board followed by `section`, the component section.
std::vector<uint8_t> FileWithSection(const Bytes& section, int objects) {
  // The board fields only have to parse; the object count below must cover every position the
  // section names.
  Bytes b;
  b.header(6).i32(1).shortStr("B", 30);
  b.zeros(4).i32(16000).i32(10000).zeros(7).f64(127).f64(0.1).i32(0).i32(0).i32(3);
  for (int i = 0; i < 7; ++i) b.u8(1);
  b.zeros(2 + 402).i32(600).i32(600).zeros(16).i32(0xFF00).i32(0xFF00).zeros(9);
  b.i32(objects);
  for (int i = 0; i < objects; ++i) {
    test::Head h;
    h.kind = 5;
    h.layer = 2;
    h.size1 = 50;
    h.x = 100;
    h.y = -100;
    h.write(b);
    b.i32(0).i32(0).i32(0);
  }
  // The section sits between the object blocks and the trailing block.
  b.data.insert(b.data.end(), section.data.begin(), section.data.end());
  b.i32(0).shortStr("", 100).shortStr("", 100).shortStr("", 100).i32(0);
  return b.data;
}

// Takes Bytes by value and returns the extended copy, hence the reassignments; a string is its i32
// length then its characters.
Bytes Str(Bytes b, const std::string& s) { return b.i32(int32_t(s.size())).str(s); }

TEST(LayoutV6, DamagedComponentSectionsStopWithTheirOffset) {
  Bytes good;
  // As in the cases below: a component count, each component's three strings and a zero, then one
  // entry with object position 0, component index 0, pin "1" and net "GND".
  good.i32(1);
  good = Str(Str(Str(good, "U1"), "NE555"), "DIP-8");
  good.i32(0).i32(1).i32(0).i32(0);
  good = Str(Str(good, "1"), "GND");
  TProjekt ok;
  LayoutReadResult r = ReadLayoutBytes(FileWithSection(good, 1), ok, ReadMode::kOpen, "g.tfl");
  ASSERT_TRUE(r.ok) << Tr(r.error, kLangEn);
  ASSERT_TRUE(ok.Objects()[0]->Part);
  EXPECT_EQ(ok.Objects()[0]->Part->Value, "NE555");
  EXPECT_EQ(ok.Objects()[0]->Net, "GND");

  struct Case {
    const char* what;
    Bytes section;
    const char* id;
  };
  Bytes noComponents;
  noComponents.i32(0);
  Bytes badObject = noComponents;
  badObject.i32(1).i32(5).i32(-1).i32(0).i32(0);
  Bytes badPart = noComponents;
  badPart.i32(1).i32(0).i32(0).i32(0).i32(0);
  Bytes longPin = noComponents;
  longPin.i32(1).i32(0).i32(-1);
  longPin = Str(longPin, std::string(300, 'x')).i32(0);
  Bytes hugeCount;
  // The count asks for far more components than the bytes that follow could hold.
  hugeCount.i32(0x7FFFFFFF);
  Bytes truncated;
  // Length 2 but only one character follows, so the read runs past the end of the section.
  truncated.i32(1).i32(2).str("U");
  const Case cases[] = {
      {"object position outside the list", badObject, "ReadBadPosition"},
      {"component index without components", badPart, "ReadBadPosition"},
      {"pin longer than 256 bytes", longPin, "ReadStringTooLong"},
      {"component count beyond the file", hugeCount, "ReadBadCount"},
      {"string cut off", truncated, "ReadTruncated"},
  };
  for (const Case& c : cases) {
    // Each case reads into a project that already holds the resistor board, and its bytes are
    // compared afterwards to show a failed read leaves it untouched.
    TProjekt p = ProjectWithResistor();
    std::vector<uint8_t> before = SerializeLayout(p);
    LayoutReadResult bad = ReadLayoutBytes(FileWithSection(c.section, 1), p, ReadMode::kOpen, "d.tfl");
    EXPECT_FALSE(bad.ok) << c.what;
    EXPECT_EQ(bad.error.id, c.id) << c.what;
    // Two arguments: the file name, checked next, and the offset of the damage, which is not
    // compared here.
    ASSERT_EQ(bad.error.args.size(), 2u) << c.what;
    EXPECT_EQ(bad.error.args[0], "d.tfl");
    EXPECT_EQ(SerializeLayout(p), before) << c.what;
  }
}

}  // namespace
}  // namespace tf
