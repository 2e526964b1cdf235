// The whole Gerber set of a board: its files and names, and that a set is never mixed from two runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "core/output/gerber_fixtures.h"
#include "output/gerber_set.h"

namespace tf {
namespace {

using namespace tf::testing;
namespace fs = std::filesystem;

// Collects every entry of the folder, hidden ones included, and sorts them so the comparison does
// not depend on directory order.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(GerberSet, EveryUsedLayerTheDrillsAndAJobFileNamedAfterTheProject) {
  TPlatine b;
  MaskBoard(b);
  // The S2 track adds a silkscreen file. With punch and French chosen, the file names come out in
  // French.
  AddTrack(b, kS2, 20, {{100, -100}, {900, -100}});
  const fs::path dir = TempDir();
  GerberSetOptions o;
  o.name = "amp";
  o.language = kLangFr;
  o.gerber.language = kLangFr;
  o.gerber.punch = true;
  const GerberSetResult r = WriteGerberSet(b, o, dir.string());
  ASSERT_TRUE(r.result.ok) << r.result.message.id;
  const std::vector<std::string> expected = {"amp-Cuivre1.GBR",   "amp-Serigraphie2.GBR", "amp-Masquesoudure1.GBR",
                                             "amp-SMD_Masque1.GBR", "amp.DRL",            "amp.gbrjob"};
  EXPECT_EQ(r.written, expected) << "layers in button order, the drill file, the job file last";
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  // The folder holds exactly the six listed files, so any working folder used during the run has
  // been removed.
  EXPECT_EQ(Names(dir), sorted) << "no working folder stays behind";

  // Each file is what the one-layer export and the drill export write.
  GerberExportOptions c1 = GerberSetLayerOptions(o.gerber, GerberLayer::K1);
  EXPECT_TRUE(c1.punch);
  EXPECT_EQ(ReadFile(dir / "amp-Cuivre1.GBR"), GerberLayerText(b, c1));
  GerberExportOptions smd = GerberSetLayerOptions(o.gerber, GerberLayer::SMD1);
  EXPECT_DOUBLE_EQ(smd.smdOffsetMm, -0.10) << "the SMD mask keeps its own offset";
  EXPECT_EQ(ReadFile(dir / "amp-SMD_Masque1.GBR"), GerberLayerText(b, smd));
  EXPECT_EQ(ReadFile(dir / "amp.DRL"), MakeExcellon(b, o.drillOptions).text);

  auto job = nlohmann::json::parse(ReadFile(dir / "amp.gbrjob"));
  // The job file lists five files, the four layers and the drill file, and not itself.
  ASSERT_EQ(job["FilesAttributes"].size(), 5u);
  EXPECT_EQ(job["FilesAttributes"][4]["Path"], "amp.DRL");
  // The drill file is described as unplated holes spanning layers 1 to 2.
  EXPECT_EQ(job["FilesAttributes"][4]["FileFunction"], "NonPlated,1,2,NPTH");
  EXPECT_EQ(job["GeneralSpecs"]["ProjectId"]["Name"], "amp");
}

TEST(GerberSet, PlanAndNames) {
  TPlatine b;
  CopperBoard(b);
  AddTrack(b, kI1, 30, {{500, -500}, {1500, -500}});
  GerberSetOptions o;
  // Disallowed characters become underscores: the run " ../" turns into a single "_", and so do
  // the inner "/" and the trailing tab.
  o.name = GerberSetName(" ../my/board\t");
  EXPECT_EQ(o.name, "_my_board_");
  GerberSetPlan plan = PlanGerberSet(b, o);
  // While InnerLayers is 0, both inner layers are skipped even though a track lies on I1.
  EXPECT_EQ(plan.skipped, (std::vector<GerberLayer>{GerberLayer::I1, GerberLayer::I2}))
      << "no inner copper on a two-layer board (the via reaches I2)";
  // With InnerLayers set to 1, I1 and I2 are both planned, and they follow the two copper files.
  b.InnerLayers = 1;
  plan = PlanGerberSet(b, o);
  EXPECT_TRUE(plan.skipped.empty());
  ASSERT_GE(plan.files.size(), 5u);
  std::vector<std::string> firstFour;
  for (size_t i = 0; i < 4; ++i) firstFour.push_back(plan.files[i].name);
  EXPECT_EQ(firstFour, (std::vector<std::string>{"_my_board_-Copper1.GBR", "_my_board_-Copper2.GBR",
                                                 "_my_board_-Inner1.GBR", "_my_board_-Inner2.GBR"}));
  // The drill file comes last and carries no layer.
  EXPECT_EQ(plan.files.back().name, "_my_board_.DRL");
  EXPECT_FALSE(plan.files.back().layer);
  // An empty project name falls back to "board".
  EXPECT_EQ(GerberSetName(""), "board");

  TPlatine empty;
  const fs::path dir = TempDir();
  // A board with no objects fails with GerberSetEmpty and leaves the folder empty, without even a
  // working folder.
  const GerberSetResult r = WriteGerberSet(empty, o, dir.string());
  EXPECT_FALSE(r.result.ok);
  EXPECT_EQ(r.result.message.id, "GerberSetEmpty");
  EXPECT_TRUE(Names(dir).empty());
}

// A file that may not be replaced stops the set before anything moves: the previous set stays
// whole, and the working folder goes.
TEST(GerberSet, ARefusedFileLeavesThePreviousSetAsItWas) {
  TPlatine b;
  MaskBoard(b);
  const fs::path dir = TempDir();
  GerberSetOptions o;
  o.name = "p";
  ASSERT_TRUE(WriteGerberSet(b, o, dir.string()).result.ok);
  std::map<std::string, std::string> before;
  // This snapshot of every file's contents is what the refused run must leave unchanged.
  for (const std::string& n : Names(dir)) before[n] = ReadFile(dir / n);

  AddTrack(b, kC1, 50, {{100, -100}, {2000, -100}});  // the next run differs
  // A folder matching the working-folder pattern, planted to stand for a run that never cleaned
  // up.
  fs::create_directory(dir / ".p.set-123-4");          // left by a killed run
  // With the drill file read-only, the second run must refuse before it replaces any file.
  fs::permissions(dir / "p.DRL", fs::perms::owner_read);
  const GerberSetResult r = WriteGerberSet(b, o, dir.string());
  EXPECT_FALSE(r.result.ok);
  EXPECT_EQ(r.result.message.id, "FileNotWritable");
  ASSERT_FALSE(r.result.message.args.empty());
  // The message argument is the full path of the refused file, not just its name.
  EXPECT_EQ(r.result.message.args[0], (dir / "p.DRL").string());
  std::map<std::string, std::string> after;
  for (const std::string& n : Names(dir)) after[n] = ReadFile(dir / n);
  // The planted folder is dropped from the comparison because it was made after the snapshot.
  // Every other entry must be identical, so no file was replaced or added.
  after.erase(".p.set-123-4");
  EXPECT_EQ(after, before);

  fs::permissions(dir / "p.DRL", fs::perms::owner_read | fs::perms::owner_write);
  // Once write permission is restored, the run succeeds, removes the stale folder and replaces the
  // copper file with the changed board.
  ASSERT_TRUE(WriteGerberSet(b, o, dir.string()).result.ok);
  EXPECT_FALSE(fs::exists(dir / ".p.set-123-4")) << "a killed run's working folder is cleared";
  EXPECT_NE(ReadFile(dir / "p-Copper1.GBR"), before["p-Copper1.GBR"]);
}

TEST(GerberSet, WorkFolderNames) {
  // Accepted form: a dot, the exact project name, ".set-", then digits and a dash. Rejected:
  // nothing after "set-", a different name, a trailing non-digit, and a missing leading dot.
  EXPECT_TRUE(IsGerberSetWorkFolder(".amp.set-1234-0", "amp"));
  EXPECT_FALSE(IsGerberSetWorkFolder(".amp.set-", "amp"));
  EXPECT_FALSE(IsGerberSetWorkFolder(".ampx.set-12", "amp"));
  EXPECT_FALSE(IsGerberSetWorkFolder(".amp.set-12x", "amp"));
  EXPECT_FALSE(IsGerberSetWorkFolder("amp.set-12", "amp"));
}

}  // namespace
}  // namespace tf
