// The macro library tree, and the starter macros shipped in data/macros, which are made by our
// own writer here: the test fails when the writer's bytes drift from the committed files, and
// TF_UPDATE_MACROS=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "files/file_io.h"
#include "files/macro_file.h"
#include "files/macro_library.h"
#include "model/geometry.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// Dot-names and non-.tfm files are skipped, the extension matches in any case, and folders and
// macros sort together without regard to case, so A.TFM precedes Alpha and b.tfm precedes zeta.
TEST(MacroLibrary, ScanListsFoldersAndMacrosSorted) {
  fs::path root = fs::temp_directory_path() / "tf_macro_scan";
  fs::remove_all(root);
  for (const char* d : {"zeta", "Alpha", "Alpha/inner", ".hidden"}) fs::create_directories(root / d);
  // Each file holds only "x", so listing does not depend on the content being a valid macro.
  for (const char* f : {"b.tfm", "A.TFM", "notes.txt", ".dot.tfm", "Alpha/c.tfm", "Alpha/inner/d.tfm", ".hidden/e.tfm"})
    std::ofstream(root / f) << "x";
  std::vector<MacroTreeNode> tree = ScanMacroFolder(root.string());
  std::vector<std::string> top;
  for (const MacroTreeNode& n : tree) top.push_back(n.caption);
  EXPECT_EQ(top, (std::vector<std::string>{"A.TFM", "Alpha", "b.tfm", "zeta"}));
  const MacroTreeNode& alpha = tree[1];
  EXPECT_TRUE(alpha.folder);
  ASSERT_EQ(alpha.children.size(), 2u);
  EXPECT_EQ(alpha.children[0].caption, "c.tfm");
  EXPECT_EQ(alpha.children[1].caption, "inner");
  EXPECT_EQ(alpha.children[1].children[0].path, (root / "Alpha" / "inner" / "d.tfm").string());
  // An empty folder is still listed, with no children.
  EXPECT_TRUE(tree[3].children.empty());
  // A missing root gives an empty tree.
  EXPECT_TRUE(ScanMacroFolder((root / "missing").string()).empty());
  // The status argument is the path in lower case.
  EXPECT_EQ(MacroScanStatus("/Lib/Macros").args, (std::vector<std::string>{"/lib/macros"}));
  fs::remove_all(root);
}

// --- the starter library ---

std::unique_ptr<TObjekt> Silk(std::initializer_list<TFloatPoint> points, int32_t width = 20) {
  // A silkscreen polyline on S1 through the given points.
  auto t = NewTrack(width, kS1);
  for (TFloatPoint p : points) AddPoint(*t, p);
  return t;
}

// Through-hole pad on C2 with the default clearance and a pin name; outer size and drill go to
// NewPad.
std::unique_ptr<TObjekt> ThtPad(float x, float y, uint8_t shape, float outer, float drill, const char* name) {
  auto p = NewPad({x, y}, kC2, shape, outer, drill);
  p->Clearance = kDefaultClearance;
  p->Name = name;
  return p;
}

// SMD pad on C1, sized w by h, with the default clearance and a pin name.
std::unique_ptr<TObjekt> Smd(int32_t x, int32_t y, int32_t w, int32_t h, const char* name) {
  auto p = NewSmdPad({x, y}, w, kC1, h);
  p->Clearance = kDefaultClearance;
  p->Name = name;
  return p;
}

// One shipped macro: its path under data/macros, two description lines and a function that builds
// its objects.
struct Starter {
  const char* path;
  const char* line1;
  const char* line2;
  std::function<ObjectList()> make;
};

// Built once. Each entry puts pin 1 first, because the writer anchors a macro at its first pad and
// the test below expects that pad at (0, 0) after reading.
const std::vector<Starter>& StarterMacros() {
  static const std::vector<Starter> macros = {
      {"IC/DIP-8.tfm", "DIP-8", "2.54 mm pitch, rows 7.62 mm apart",
       [] {
         ObjectList l;
         // Pins 1 to 4 run left to right on y = 0 and pins 5 to 8 return right to left on y = 762,
         // so numbering goes round the package; only pin 1 is square.
         for (int i = 0; i < 4; ++i)
           l.push_back(ThtPad(254.0f * i, 0, i == 0 ? kShapeSquare : kShapeOblongV, 60, 40,
                              std::to_string(i + 1).c_str()));
         for (int i = 0; i < 4; ++i)
           l.push_back(ThtPad(254.0f * (3 - i), 762, kShapeOblongV, 60, 40, std::to_string(i + 5).c_str()));
         // Closed outline with a notch on the left side centred at y = 381, half the 762 row
         // spacing.
         l.push_back(Silk({{-150, 180}, {-150, 300}, {-80, 381}, {-150, 462}, {-150, 582}, {912, 582},
                           {912, 180}, {-150, 180}}));
         return l;
       }},
      {"IC/SOT-23.tfm", "SOT-23", "SMD, 0.95 mm pitch",
       [] {
         ObjectList l;
         // Pin 1 is off the origin here; the writer shifts everything so it lands at (0, 0).
         l.push_back(Smd(-95, -100, 80, 90, "1"));
         l.push_back(Smd(95, -100, 80, 90, "2"));
         l.push_back(Smd(0, 100, 80, 90, "3"));
         l.push_back(Silk({{-150, -40}, {-150, 40}, {-60, 40}}, 15));
         l.push_back(Silk({{150, -40}, {150, 40}, {60, 40}}, 15));
         return l;
       }},
      {"Passive/0805.tfm", "0805", "SMD resistor or capacitor",
       [] {
         ObjectList l;
         l.push_back(Smd(-95, 0, 100, 140, "1"));
         l.push_back(Smd(95, 0, 100, 140, "2"));
         l.push_back(Silk({{-30, 90}, {30, 90}}, 15));
         l.push_back(Silk({{-30, -90}, {30, -90}}, 15));
         return l;
       }},
      {"Connector/SIP-3.tfm", "SIP-3", "2.54 mm pitch",
       [] {
         ObjectList l;
         for (int i = 0; i < 3; ++i)
           l.push_back(ThtPad(254.0f * i, 0, i == 0 ? kShapeSquare : kShapeRound, 80, 40,
                              std::to_string(i + 1).c_str()));
         l.push_back(Silk({{-127, 127}, {635, 127}, {635, -127}, {-127, -127}, {-127, 127}}));
         return l;
       }},
      {"Power/TO-220.tfm", "TO-220", "upright, 2.54 mm pitch",
       [] {
         ObjectList l;
         for (int i = 0; i < 3; ++i)
           l.push_back(ThtPad(254.0f * i, 0, kShapeOblongV, 90, 55, std::to_string(i + 1).c_str()));
         l.push_back(Silk({{-246, 180}, {754, 180}, {754, -270}, {-246, -270}, {-246, 180}}));
         l.push_back(Silk({{-246, 120}, {754, 120}}));
         return l;
       }},
  };
  return macros;
}

TEST(MacroLibrary, StarterMacrosAreWhatOurWriterMakes) {
  const fs::path root = fs::path(TF_SOURCE_DIR) / "data" / "macros";
  // Any value of the variable, even empty, switches on rewriting.
  const bool update = std::getenv("TF_UPDATE_MACROS") != nullptr;
  for (const Starter& s : StarterMacros()) {
    ObjectList objects = s.make();
    std::vector<uint8_t> want = MacroToBytes(objects, false, s.line1, s.line2);
    fs::path path = root / s.path;
    // The file is rewritten before it is read, so the comparison then passes, and the read-back
    // checks below still run.
    if (update) {
      fs::create_directories(path.parent_path());
      ASSERT_TRUE(WriteFileReplacing(path.string(), want));
    }
    std::vector<uint8_t> have;
    ASSERT_TRUE(ReadWholeFile(path.string(), have)) << path;
    EXPECT_EQ(have, want) << path << " differs from the writer's output (TF_UPDATE_MACROS=1 rewrites it)";
    MacroContent m;
    ASSERT_TRUE(ReadMacroBytes(have, m, path.string()).ok) << path;
    EXPECT_EQ(m.line1, s.line1);
    // The anchor check needs the first object to be a pad.
    ASSERT_TRUE(m.objects[0]->IsPadLike());
    EXPECT_EQ(PadCentre(*m.objects[0]), (TFloatPoint{0, 0}));  // pin 1 is the anchor
  }
  // Only the four category folders sit at the top of data/macros, in sorted order.
  std::vector<MacroTreeNode> tree = ScanMacroFolder(root.string());
  std::vector<std::string> folders;
  for (const MacroTreeNode& n : tree) folders.push_back(n.caption);
  EXPECT_EQ(folders, (std::vector<std::string>{"Connector", "IC", "Passive", "Power"}));
}

}  // namespace
}  // namespace tf
