// The s-expression reader and the two netlist formats: the same design read from a KiCad .net and
// a PADS-PCB file, and every kind of bad input stopped with the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "design/netlist.h"
#include "design/sexpr.h"
#include "test_files.h"

namespace tf {
namespace {

// Checks that ParseSexpr reads atoms, quoted strings, escapes and line numbers, and that a KiCad
// export and a PADS-PCB file yield the same parts, nets and fields. Text held in memory goes
// through ParseNetlist, and files on disk go through ReadNetlist, which also refuses missing and
// oversized files. Each refusal is checked by its id and its args, where the first arg is the file
// name and the second is the line as a decimal string. kData is the fixture folder, built from
// TF_TEST_DATA.
const std::string kData = std::string(TF_TEST_DATA) + "/design/";

TEST(Sexpr, ReadsAtomsStringsEscapesAndLines) {
  // The list b opens after the newline, so its line is 2. Inside its string, the escaped quote and
  // backslash become plain characters.
  SexprResult r = ParseSexpr("(a 1 \"two words\"\n  (b \"q\\\"x\\\\\" -3.5e1))", "f");
  ASSERT_TRUE(r.ok);
  const SNode& a = r.root.items.at(0);
  EXPECT_EQ(a.Head(), "a");
  EXPECT_EQ(a.At(2), "two words");
  const SNode* b = a.Find("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->line, 2);
  EXPECT_EQ(b->At(1), "q\"x\\");
  double v = 0;
  // -3.5e1 in exponent form reads as -35, while a second dot, empty text and nan are all refused.
  EXPECT_TRUE(ParseNumber(b->At(2), v));
  EXPECT_EQ(v, -35);
  EXPECT_FALSE(ParseNumber("1.2.3", v));
  EXPECT_FALSE(ParseNumber("", v));
  EXPECT_FALSE(ParseNumber("nan", v));
}

TEST(Sexpr, MalformedInputNamesTheLine) {
  struct Case {
    std::string text;
    const char* id;
    int line;
  };
  // An unclosed list is reported on the line where it opened, and an unterminated string on the
  // line where it started. 100000 open brackets hit the nesting limit rather than being read.
  const Case cases[] = {
      {"(a\n(b)\n", "SexprSyntax", 1},          // never closed: where it opened
      {"(a)\n\n)", "SexprSyntax", 3},           // closed twice
      {"(a \"open\n\n", "SexprSyntax", 1},      // unterminated string
      {std::string(100000, '('), "SexprTooDeep", 1},
  };
  for (const Case& c : cases) {
    SexprResult r = ParseSexpr(c.text, "bad.net");
    EXPECT_FALSE(r.ok) << c.text.substr(0, 20);
    EXPECT_EQ(r.error.id, c.id) << c.text.substr(0, 20);
    // Parse errors carry exactly three args, and only the file name and the line are checked.
    ASSERT_EQ(r.error.args.size(), 3u);
    EXPECT_EQ(r.error.args[0], "bad.net");
    EXPECT_EQ(r.error.args[1], std::to_string(c.line)) << c.text.substr(0, 20);
  }
}

TEST(Netlist, KicadAndPadsGiveTheSameDesign) {
  NetlistResult k = ReadNetlist(kData + "divider.net");
  NetlistResult p = ReadNetlist(kData + "divider.asc");
  ASSERT_TRUE(k.ok) << Tr(k.error, kLangEn);
  ASSERT_TRUE(p.ok) << Tr(p.error, kLangEn);
  // Both readers must keep the same order of parts, nets and nodes, so index 0 is C1 and net 1 is
  // /MID in each.
  for (const Netlist* n : {&k.netlist, &p.netlist}) {
    ASSERT_EQ(n->parts.size(), 4u);
    EXPECT_EQ(n->parts[0].reference, "C1");
    EXPECT_EQ(n->parts[0].value, "100n");
    EXPECT_EQ(n->parts[0].footprint, "Fixture:C_0805");
    ASSERT_EQ(n->nets.size(), 3u);
    EXPECT_EQ(n->nets[1].name, "/MID");
    ASSERT_EQ(n->nets[1].nodes.size(), 3u);
    EXPECT_EQ(n->nets[1].nodes[2].reference, "R2");
    EXPECT_EQ(n->nets[1].nodes[2].pin, "1");
    EXPECT_TRUE(n->notes.empty());
  }
  // Fields of both KiCad spellings.
  const NetlistPart& c1 = k.netlist.parts[0];
  const NetlistPart& r1 = k.netlist.parts[2];
  ASSERT_EQ(c1.fields.size(), 1u);
  EXPECT_EQ(c1.fields[0], (std::pair<std::string, std::string>{"MPN", "GRM21BR71H104KA01L"}));
  EXPECT_EQ(r1.fields.size(), 1u);  // the standard "Footprint" field is the footprint itself
  EXPECT_EQ(r1.line, 19);
  EXPECT_EQ(p.netlist.parts[2].line, 5);
  EXPECT_EQ(p.netlist.nets[1].nodes[2].line, 13);
}

TEST(Netlist, BadInputNamesFileAndLine) {
  struct Case {
    const char* what;
    std::string text;
    const char* id;
    int line;
  };
  const Case cases[] = {
      {"duplicate reference", "*PADS-PCB*\n*PART*\nR1 R\nR1 R\n*END*\n", "NetlistDuplicateReference", 4},
      {"net names an unknown part", "*PADS-PCB*\n*PART*\nR1 R\n*NET*\n*SIGNAL* A\nR1.1 R9.2\n", "NetlistUnknownPart", 6},
      {"pin on two nets", "*PADS-PCB*\n*PART*\nR1 R\n*NET*\n*SIGNAL* A\nR1.1\n*SIGNAL* B\nR1.1\n", "NetlistPinTwice", 8},
      {"node without pin", "*PADS-PCB*\n*PART*\nR1 R\n*NET*\n*SIGNAL* A\nR1\n", "NetlistBadEntry", 6},
      {"part line with three words", "*PADS-PCB*\n*PART*\nR1 R X\n", "NetlistBadEntry", 3},
      {"no header", "\n*PART*\nR1 R\n", "NetlistUnknownFormat", 3},
      {"neither format", "\n\nhello\n", "NetlistUnknownFormat", 3},
      {"kicad node without ref", "(export\n (components (comp (ref R1)))\n (nets (net (name A)\n (node (pin 1)))))",
       "NetlistBadEntry", 4},
      {"kicad unbalanced", "(export\n (components (comp (ref R1))\n", "SexprSyntax", 2},
      {"not an export", "(kicad_pcb (version 1))", "NetlistUnknownFormat", 1},
  };
  for (const Case& c : cases) {
    NetlistResult r = ParseNetlist(c.text, "in.net");
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.error.id, c.id) << c.what;
    // Netlist errors may carry more than two args, so only the first two are required.
    ASSERT_GE(r.error.args.size(), 2u) << c.what;
    EXPECT_EQ(r.error.args[0], "in.net") << c.what;
    EXPECT_EQ(r.error.args[1], std::to_string(c.line)) << c.what;
  }
  // A net with one pin is normal (an unused pin): noted, not refused.
  NetlistResult single = ParseNetlist("*PADS-PCB*\n*PART*\nU1 X\n*NET*\n*SIGNAL* NC\nU1.3\n*END*\n", "s.asc");
  ASSERT_TRUE(single.ok);
  ASSERT_EQ(single.netlist.notes.size(), 1u);
  EXPECT_EQ(single.netlist.notes[0].id, "NetlistSinglePin");
}

TEST(Netlist, HugeFilesAreRefusedBeforeReading) {
  auto dir = testing::FreshTestDir("netlist");
  std::string path = (dir / "huge.net").string();
  {
    std::ofstream f(path, std::ios::binary);
    f << "(export ";
  }
  // Resized to 1 GiB, the file must be refused by its size, with the error naming the path.
  std::filesystem::resize_file(path, (1ull << 30));  // sparse: costs no disk
  NetlistResult r = ReadNetlist(path);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.id, "DesignFileTooLarge");
  EXPECT_EQ(r.error.args.at(0), path);
  EXPECT_EQ(ReadNetlist((dir / "none.net").string()).error.id, "DesignFileMissing");
}

}  // namespace
}  // namespace tf
