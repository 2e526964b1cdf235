// Objects whose numbers no geometry can use (NaN, infinite, beyond the coordinate limit) are left
// out on reading and named, never carried into drawings and exports clamped.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "files/json_project.h"
#include "files/layout_file.h"
#include "files/macro_file.h"
#include "model/object_numbers.h"

namespace tf {
namespace {

// The spoilers used by the cases: a quiet NaN and positive infinity, the latter negated for the
// circle.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A pad linked to an SMD pad, a track, a circle and a text; `damage` spoils one of them.
TProjekt Board(const std::function<void(ObjectList&)>& damage) {
  // The objects land in a fixed order (pad 0, SMD pad 1, track 2, circle 3, text 4), and the
  // cases' indices rely on it.
  TProjekt p;
  NewProject(p, nullptr);
  ObjectList& l = p.Objects();
  auto pad = NewPad({1000, -1000}, kC1, kShapeRound, 90, 30);
  auto smd = NewSmdPad({3000, -1000}, 100, kC1, 50);
  // The pad and the SMD pad link to each other, so leaving one out must also drop the link held by
  // the other.
  pad->ConnectionList = {smd.get()};
  smd->ConnectionList = {pad.get()};
  auto track = NewTrack(30, kC1);
  AddPoint(*track, {1000, -1000});
  AddPoint(*track, {3000, -1000});
  auto circle = NewCircle({2000, -2000}, 100, 80, kS1);
  auto text = NewText({500, -500}, "x", false, false, kS1, 1, 1, 100, 0);
  auto stroke = NewTrack(10, kS1);
  AddPoint(*stroke, {500, -500});
  AddPoint(*stroke, {550, -450});
  // The stroke lives inside the text, so a bad stroke point has to count against the text object.
  text->Strokes.push_back(std::move(stroke));
  l.push_back(std::move(pad));
  l.push_back(std::move(smd));
  l.push_back(std::move(track));
  l.push_back(std::move(circle));
  l.push_back(std::move(text));
  damage(l);
  return p;
}

// index is the object's position counted from zero; the message names it counted from one.
struct Case {
  const char* what;
  size_t index;
  const char* field;
  std::function<void(ObjectList&)> damage;
};

// Each case spoils one field, writes the board, and reads it back with kOpen. The read must
// succeed, name exactly that object and field, and keep the other four objects.
TEST(DamagedNumbers, EachDamagedObjectIsLeftOutAndNamed) {
  const Case cases[] = {
      {"pad ring NaN", 0, "Size1", [](ObjectList& l) { l[0]->Size1 = kNan; }},
      {"pad ring float max", 0, "Size1", [](ObjectList& l) { l[0]->Size1 = FLT_MAX; }},
      {"pad drill infinite", 0, "Size2", [](ObjectList& l) { l[0]->Size2 = kInf; }},
      {"SMD corner NaN", 1, "Points", [](ObjectList& l) { l[1]->Points[2].x = kNan; }},
      {"track point NaN", 2, "Points", [](ObjectList& l) { l[2]->Points[1].y = kNan; }},
      {"track point far out", 2, "Points", [](ObjectList& l) { l[2]->Points[0].x = 3e9f; }},
      {"track width int max", 2, "Width", [](ObjectList& l) { l[2]->Width = INT32_MAX; }},
      {"circle centre -inf", 3, "Pos", [](ObjectList& l) { l[3]->Pos.x = -kInf; }},
      {"circle clearance", 3, "Clearance", [](ObjectList& l) { l[3]->Clearance = INT32_MIN; }},
      {"text stroke NaN", 4, "Strokes", [](ObjectList& l) { l[4]->Strokes[0]->Points[0].x = kNan; }},
  };
  for (const Case& c : cases) {
    TProjekt source = Board(c.damage);
    const std::vector<uint8_t> bytes = SerializeLayout(source);
    TProjekt p;
    const LayoutReadResult res = ReadLayoutBytes(bytes, p, ReadMode::kOpen, "d.tfl");
    ASSERT_TRUE(res.ok) << c.what;
    ASSERT_EQ(res.leftOut.size(), 1u) << c.what;
    const Message& m = res.leftOut[0];
    EXPECT_EQ(m.id, "ObjectLeftOut") << c.what;
    // The arguments are the file name, "1", the object's 1-based position and the field, so the
    // track at index 2 is reported as "3".
    EXPECT_EQ(m.args, (std::vector<std::string>{"d.tfl", "1", std::to_string(c.index + 1), c.field})) << c.what;
    const ObjectList& l = p.Objects();
    EXPECT_EQ(l.size(), 4u) << c.what;
    for (const auto& o : l) {
      // Every kept object must pass DamagedNumber, and no link may still point to the object that
      // was left out.
      EXPECT_EQ(DamagedNumber(*o), nullptr) << c.what;
      for (const TObjekt* partner : o->ConnectionList)  // no link to the object left out
        EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const auto& x) { return x.get() == partner; })) << c.what;
    }
  }
}

// Nothing here may trigger a report, and all five objects survive.
TEST(DamagedNumbers, SoundFilesAndUnusedFieldsPass) {
  // Fields a kind does not use may hold anything: a track's Pos, a circle's angles in Width.
  TProjekt source = Board([](ObjectList& l) {
    l[2]->Pos = {kNan, kInf};
    l[3]->Width = INT32_MAX;
  });
  TProjekt p;
  const LayoutReadResult res = ReadLayoutBytes(SerializeLayout(source), p, ReadMode::kOpen, "d.tfl");
  ASSERT_TRUE(res.ok);
  EXPECT_TRUE(res.leftOut.empty());
  EXPECT_EQ(p.Objects().size(), 5u);
}

// Fourteen bad tracks follow the five sound objects. Ten are named one by one, and an eleventh
// message sums up the rest.
TEST(DamagedNumbers, ManyAreSummedUp) {
  TProjekt source = Board([](ObjectList&) {});
  for (int i = 0; i < 14; ++i) {
    auto t = NewTrack(10, kC1);
    AddPoint(*t, {0, 0});
    AddPoint(*t, {kNan, 0});
    source.Objects().push_back(std::move(t));
  }
  TProjekt p;
  const LayoutReadResult res = ReadLayoutBytes(SerializeLayout(source), p, ReadMode::kOpen, "d.tfl");
  ASSERT_TRUE(res.ok);
  ASSERT_EQ(res.leftOut.size(), 11u);
  // The tenth bad track sits at 1-based position 5 + 10 = 15.
  EXPECT_EQ(res.leftOut[9].args[2], "15");
  EXPECT_EQ(res.leftOut.back().id, "ObjectsLeftOutMore");
  // 14 bad tracks minus the 10 named ones leaves 4 for the summary.
  EXPECT_EQ(res.leftOut.back().args[1], "4");
  EXPECT_EQ(p.Objects().size(), 5u);
}

// The macro reader applies the same rule: the pad with a NaN ring is reported with its field and
// dropped, and four objects remain.
TEST(DamagedNumbers, MacroReaderLeavesThemOutToo) {
  TProjekt source = Board([](ObjectList& l) { l[0]->Size1 = kNan; });
  MacroContent m;
  const MacroReadResult res =
      ReadMacroBytes(MacroToBytes(source.Objects(), false, "a", "b"), m, "m.tfm");
  ASSERT_TRUE(res.ok);
  ASSERT_EQ(res.leftOut.size(), 1u);
  EXPECT_EQ(res.leftOut[0].args[3], "Size1");
  EXPECT_EQ(m.objects.size(), 4u);
}

// Building from JSON refuses the whole document instead of leaving the object out, and names the
// JSON path of the field.
TEST(DamagedNumbers, BuildRefusesThemNamingTheField) {
  const std::string json = R"({"boards":[{"objects":[
      {"Kind":2,"Layer":1,"Shape":1,"Pos":[100,-100],"Size1":"inf","Size2":20}]}]})";
  TProjekt p;
  MacroContent macro;
  const JsonBuildResult res = BuildFromJson(json, p, macro);
  ASSERT_FALSE(res.ok);
  EXPECT_EQ(res.error.id, "JsonOutOfRange");
  EXPECT_EQ(res.error.args, std::vector<std::string>{"boards[0].objects[0].Size1"});
}

}  // namespace
}  // namespace tf
