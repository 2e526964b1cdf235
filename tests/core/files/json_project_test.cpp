// JSON dump and build: dump -> build -> dump is identical and the built project writes the same
// bytes; floats survive exactly; errors name where they are.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/json_project.h"
#include "files/layout_file.h"

namespace tf {
namespace {

// Builds a project with values a round trip could lose: decimals without an exact float, a tiny
// and a negative-zero coordinate, a doubled link, out-of-order groups, a legacy text, a second
// board, a long zoom and CRLF in the info.
void OddProject(TProjekt& p) {
  NewProject(p, nullptr);
  ObjectList& l = p.Objects();
  auto a = NewPad({1000.1f, -1000.3f}, kC1, kShapeOblongH, 90, 30);
  auto b = NewSmdPad({3000, -1000}, 100, kC2, 50);
  a->ConnectionList = {b.get()};
  // The SMD pad links to the same pad twice, and the build must keep both entries in order.
  b->ConnectionList = {a.get(), a.get()};
  a->Name = "Stra\xC3\x9F" "e";  // non-ASCII inside Windows-1252
  auto t = NewTrack(30, kC1);
  AddPoint(*t, {0.1f, -1e-30f});
  AddPoint(*t, {-0.0f, 1e7f});
  AddPoint(*t, {-1e7f, 123456.789f});
  t->Autorouted = 1;
  // FromPad points at the object at position 1, and the dump writes it as 1 while the unset ToPad
  // is written as -1.
  t->FromPad = b.get();
  t->Groups = {2, 1};
  auto text = NewText({500, -500}, "ok", false, true, kS1, 1, 2, 150, 45);
  auto stroke = NewTrack(10, kS1);
  AddPoint(*stroke, {500, -500});
  AddPoint(*stroke, {550, -450.25f});
  text->Strokes.push_back(std::move(stroke));
  auto legacy = std::make_unique<TObjekt>();
  legacy->Kind = kLegacyText;
  legacy->Layer = kS2;
  legacy->Text = "old";
  l.push_back(std::move(a));
  l.push_back(std::move(b));
  l.push_back(std::move(t));
  l.push_back(std::move(text));
  l.push_back(std::move(legacy));
  AddBoard(p, "Zwei");
  p.working.Zoom = 0.123456789012345;
  p.info = {"T\xC3\xA9", "a", "c", "x\r\ny"};
  ShowBoard(p, 0);
  StoreBoardSettings(p);
}

// Dumps, builds a second project from the dump and dumps that. Both the JSON and the layout bytes
// must match, and the checked floats, including the sign of negative zero, must come back exactly.
TEST(JsonProject, DumpBuildDumpIsIdenticalAndWritesTheSameBytes) {
  TProjekt p;
  OddProject(p);
  std::string first = ProjectToJson(p, 5);
  TProjekt q;
  MacroContent unused;
  JsonBuildResult res = BuildFromJson(first, q, unused);
  ASSERT_TRUE(res.ok) << Tr(res.error, kLangEn);
  EXPECT_FALSE(res.isMacro);
  EXPECT_EQ(ProjectToJson(q, 5), first);
  EXPECT_EQ(SerializeLayout(q), SerializeLayout(p));
  const ObjectList& l = q.Objects();
  EXPECT_EQ(l[2]->Points[2].x, -1e7f);
  EXPECT_TRUE(std::signbit(l[2]->Points[1].x));
  EXPECT_EQ(l[2]->Points[0].x, 0.1f);
  EXPECT_EQ(l[1]->ConnectionList, (std::vector<TObjekt*>{l[0].get(), l[0].get()}));
  EXPECT_EQ(l[2]->FromPad, l[1].get());
  EXPECT_EQ(l[2]->ToPad, nullptr);
  // 1000.1f is written in its shortest form, which reads back as the same float.
  EXPECT_NE(first.find("\"Pos\":[1000.1,-1000.3]"), std::string::npos);  // shortest float form
  EXPECT_NE(first.find("\"FromPad\":1,\"ToPad\":-1"), std::string::npos);
}

// Fields left out of the JSON take defaults, such as the name "Board 1" and a SizeX of 16000. A
// pad with Shape 2 gets an 8-point outline, and the text gets strokes laid out from its
// characters.
TEST(JsonProject, MissingFieldsTakeDefaultsAndTextsAreLaidOut) {
  TProjekt p;
  MacroContent m;
  JsonBuildResult res = BuildFromJson(R"({"boards":[{"objects":[
      {"Kind":2,"Pos":[100,-100],"Size1":60,"Size2":20,"Layer":3,"Shape":2},
      {"Kind":7,"Pos":[0,-500],"Size1":200,"Size2":1,"Width":1,"Layer":2,"Text":"AB"}]}]})",
                                      p, m);
  ASSERT_TRUE(res.ok) << Tr(res.error, kLangEn);
  EXPECT_EQ(p.boards[0].Name(), "Board 1");
  EXPECT_EQ(p.working.SizeX, 16000);
  ASSERT_EQ(p.Objects().size(), 2u);
  EXPECT_EQ(p.Objects()[0]->Points.size(), 8u);  // octagon outline made
  EXPECT_FALSE(p.Objects()[1]->Strokes.empty());
}

// A macro document builds into the MacroContent and leaves the project without boards, and dumping
// it again gives the same text.
TEST(JsonProject, MacroDocuments) {
  MacroContent m;
  m.line1 = "one";
  m.objects.push_back(NewPad({0, 0}, kC1, kShapeRound, 90, 30));
  std::string text = MacroToJson(m);
  TProjekt p;
  MacroContent back;
  JsonBuildResult res = BuildFromJson(text, p, back);
  ASSERT_TRUE(res.ok);
  EXPECT_TRUE(res.isMacro);
  EXPECT_TRUE(p.boards.empty());
  EXPECT_EQ(back.line1, "one");
  EXPECT_EQ(MacroToJson(back), text);
}

// where is the single error argument, a path into the JSON; a syntax error gives no path, so it is
// not checked.
TEST(JsonProject, ErrorsNameThePlace) {
  struct Case {
    const char* json;
    const char* id;
    const char* where;  // nullptr: not checked
  };
  const Case cases[] = {
      {"{\"boards\":[", "JsonSyntax", nullptr},
      {"[]", "JsonBadValue", "(document)"},
      {"{\"boards\":[]}", "JsonBadValue", "boards"},
      {"{\"title\":\"\xE6\x97\xA5\"," "\"boards\":[{}]}", "JsonNotCp1252", "title"},
      {"{\"boards\":[{\"SizeX\":\"wide\"}]}", "JsonBadValue", "boards[0].SizeX"},
      {"{\"boards\":[{\"SizeX\":3000000000}]}", "JsonBadValue", "boards[0].SizeX"},
      // A board must have a size, and coordinates must be finite and within the model's range.
      {"{\"boards\":[{\"SizeX\":0}]}", "JsonOutOfRange", "boards[0].SizeX"},
      {"{\"boards\":[{\"SizeY\":-5}]}", "JsonOutOfRange", "boards[0].SizeY"},
      {"{\"boards\":[{\"objects\":[{\"Kind\":6,\"Layer\":1,\"Points\":[[0,0],[\"nan\",0]]}]}]}", "JsonOutOfRange",
       "boards[0].objects[0].Points[1]"},
      {"{\"boards\":[{\"objects\":[{\"Kind\":2,\"Layer\":1,\"Pos\":[\"-inf\",0]}]}]}", "JsonOutOfRange",
       "boards[0].objects[0].Pos"},
      {"{\"boards\":[{\"objects\":[{\"Kind\":2,\"Layer\":1,\"Pos\":[0,1e9]}]}]}", "JsonOutOfRange",
       "boards[0].objects[0].Pos"},
      // An outline made from a size beyond range (found by the JSON fuzzer: it could not be built again).
      {"{\"boards\":[{\"objects\":[{\"Kind\":2,\"Layer\":1,\"Shape\":2,\"Pos\":[0,0],\"Size1\":9e60}]}]}",
       "JsonOutOfRange", "boards[0].objects[0].Size1"},
      {"{\"boards\":[{\"objects\":[{\"Kind\":6,\"Layer\":300}]}]}", "JsonBadValue", "boards[0].objects[0].Layer"},
      {"{\"boards\":[{\"objects\":[{\"Kind\":9,\"Layer\":1}]}]}", "JsonBadValue", "boards[0].objects[0].Kind"},
      {"{\"boards\":[{\"objects\":[{\"Kind\":6,\"Layer\":1,\"Points\":[[1]]}]}]}", "JsonBadValue",
       "boards[0].objects[0].Points[0]"},
      {"{\"boards\":[{\"objects\":[{\"Kind\":2,\"Layer\":1,\"Shape\":1,\"Connections\":[5]}]}]}", "JsonBadPosition",
       "boards[0].objects[0].Connections[0]"},
      {"{\"boards\":[{\"objects\":[{\"Kind\":6,\"Layer\":1},{\"Kind\":8,\"Layer\":1,\"Connections\":[0]}]}]}",
       "JsonBadPosition", "boards[0].objects[1].Connections[0]"},
      {"{\"shown\":1,\"boards\":[{}]}", "JsonBadValue", "shown"},
  };
  // Each build starts from a project made by NewProject, so a failed build must leave that
  // project's one board in place.
  for (const Case& c : cases) {
    TProjekt p;
    NewProject(p, nullptr);
    MacroContent m;
    JsonBuildResult res = BuildFromJson(c.json, p, m);
    EXPECT_FALSE(res.ok) << c.json;
    EXPECT_EQ(res.error.id, c.id) << c.json;
    if (c.where) {
      EXPECT_EQ(res.error.args, (std::vector<std::string>{c.where})) << c.json;
    }
    EXPECT_EQ(p.boards.size(), 1u) << c.json;  // the project stays as it was
  }
}

}  // namespace
}  // namespace tf
