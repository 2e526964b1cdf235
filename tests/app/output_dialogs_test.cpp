// The Gerber and drill dialogs of the window: what they enable for a board, and that their choices
// reach the written files unchanged.
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "../core/output/gerber_fixtures.h"
#include "app/dialogs/drill_dialog.h"
#include "app/dialogs/drill_list_dialog.h"
#include "app/dialogs/gerber_dialog.h"
#include "app_fixture.h"
#include "files/settings.h"

namespace tf::app::test {
namespace {

using tf::testing::Expected;
using tf::testing::ReadFile;

// Find is expected to fail the test on a missing name before the click.
void Click(QDialog* d, const char* name) { Find<QAbstractButton>(d, name)->click(); }

class OutputDialogs : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteLanguage(1);
    SetLanguageIndex(kLangEn);
  }
  // Puts a fixture board into the shown tab.
  void LoadBoard(TForm1& w, void (*fill)(TPlatine&)) {
    TPlatine b;
    fill(b);
    w.Projekt().working.SizeX = b.SizeX;
    w.Projekt().working.SizeY = b.SizeY;
    w.Projekt().working.GroundPlaneLayers = b.GroundPlaneLayers;
    w.Projekt().Objects() = std::move(b.Objects);
  }
  // Absolute path of a file in the test folder as a std::string, for ReadFile and IniFile.
  std::string Out(const char* name) { return Path(name).toStdString(); }
};

// The buttons a board enables, and the one checked first.
TEST_F(OutputDialogs, GerberLayerButtonsFollowTheBoard) {
  // `enabled` lists the buttons in kAll order, since the dialog's state is collected by walking
  // kAll.
  struct Case {
    const char* name;
    void (*board)(TPlatine&);
    std::vector<const char*> enabled;
    const char* checked;
  };
  const Case cases[] = {
      // A through-plated pad lies on every copper layer, inner ones included.
      {"via", tf::testing::PunchBoard, {"K1", "K2", "I1", "I2", "LStop1", "LStop2"}, "K1"},
      {"mask", tf::testing::MaskBoard, {"K1", "LStop1", "SMD1"}, "K1"},
      {"ground plane on C2", tf::testing::GroundPlaneBoard, {"K1", "K2", "LStop2", "SMD2"}, "K1"},
      {"silkscreen only", tf::testing::SilkBoard, {"B1"}, "B1"},
      {"empty", [](TPlatine&) {}, {}, nullptr},
  };
  // Walked in this order, so the mask board yields exactly K1, LStop1, SMD1.
  static const char* const kAll[] = {"K1", "B1", "K2", "B2", "I1", "I2", "U", "LStop1", "LStop2", "SMD1", "SMD2"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = Start();
    LoadBoard(*w, c.board);
    QStringList enabled, checked;
    bool okEnabled = false;
    AnswerDialogs({[&](QDialog* d) {
      for (const char* name : kAll) {
        auto* b = Find<QRadioButton>(d, name);
        if (b->isEnabled()) enabled << name;
        if (b->isChecked()) checked << name;
      }
      okEnabled = Find<QPushButton>(d, "OKBtn")->isEnabled();
      // Returning false cancels the dialog, so no save dialog opens and nothing is written.
      return false;
    }});
    w->RunCommand("GerberExport");
    QStringList expected;
    for (const char* e : c.enabled) expected << e;
    EXPECT_EQ(enabled, expected);
    EXPECT_EQ(checked, c.checked ? QStringList{c.checked} : QStringList{});
    // OK is enabled exactly when some layer starts checked; the empty board has none and so
    // disables it.
    EXPECT_EQ(okEnabled, c.checked != nullptr);
  }
}

// The option rules of the layer buttons as the user meets them.
TEST_F(OutputDialogs, GerberLayerClickSetsMaskOptions) {
  TGerberDlg d(kLangEn);
  GerberLayerSet all;
  all.fill(true);
  // Every layer is offered, so each button clicked below is enabled.
  d.Prepare(all, DefaultColorScheme(), false);
  auto* punch = Find<QCheckBox>(&d, "BohrungenFrei");
  auto* mark = Find<QCheckBox>(&d, "Koernen");
  EXPECT_TRUE(punch->isEnabled());
  EXPECT_FALSE(mark->isEnabled());
  // Mark can only be chosen while punch is checked.
  punch->click();
  EXPECT_TRUE(mark->isEnabled());
  mark->click();
  punch->click();
  EXPECT_FALSE(mark->isEnabled());
  EXPECT_FALSE(mark->isChecked()) << "unchecking punch unchecks mark";

  // A solder-paste (SMD) layer sets the offset to -0.10 mm and takes punching and the pad boxes
  // out of play.
  Click(&d, "SMD1");
  EXPECT_DOUBLE_EQ(d.Options().smdOffsetMm, -0.10);
  EXPECT_FALSE(punch->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(&d, "CB_SMDPads")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(&d, "CB_Loetaugen")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(&d, "Invertieren")->isEnabled());
  // A solder-stop layer turns the offset to +0.10 mm and enables the other offset field.
  Click(&d, "LStop2");
  EXPECT_TRUE(Find<QCheckBox>(&d, "CB_Loetaugen")->isChecked());
  EXPECT_TRUE(Find<QWidget>(&d, "SE_SonstigeOffset")->isEnabled());
  EXPECT_DOUBLE_EQ(d.Options().smdOffsetMm, 0.10);
  Click(&d, "SMD2");
  Click(&d, "K1");
  EXPECT_DOUBLE_EQ(d.Options().smdOffsetMm, 0.10) << "a copper button sets the SMD offset back";
  EXPECT_FALSE(Find<QWidget>(&d, "SE_SMDOffset")->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(&d, "Invertieren")->isEnabled());
}

// Layer after layer until Close: each file as the core writes it for the dialog's choices.
TEST_F(OutputDialogs, GerberDialogWritesEachChosenLayer) {
  struct Case {
    const char* name;
    void (*board)(TPlatine&);
    std::function<void(QDialog*)> choose;
    const char* expected;
  };
  const Case cases[] = {
      {"copper", tf::testing::CopperBoard, [](QDialog*) {}, "gerber_copper_c1.gbr"},
      {"mirror", tf::testing::SmallBoard, [](QDialog* d) { Click(d, "Spiegeln"); }, "gerber_mirror_c1.gbr"},
      {"punch", tf::testing::PunchBoard, [](QDialog* d) { Click(d, "BohrungenFrei"); }, "gerber_punch_c1.gbr"},
      {"mark", tf::testing::PunchBoard,
       [](QDialog* d) {
         Click(d, "BohrungenFrei");
         Click(d, "Koernen");
       },
       "gerber_mark_c1.gbr"},
      {"ground plane", tf::testing::GroundPlaneBoard, [](QDialog* d) { Click(d, "K2"); }, "gerber_ground_plane_c2.gbr"},
      {"inverted mask", tf::testing::MaskBoard,
       [](QDialog* d) {
         Click(d, "LStop1");
         Click(d, "Invertieren");
       },
       "gerber_soldermask_inverted_c1.gbr"},
      {"shrunk SMD mask", tf::testing::MaskBoard,
       [](QDialog* d) {
         Click(d, "SMD1");
         Find<TVurSpinEdit>(d, "SE_SMDOffset")->SetValue(-0.30);
       },
       "gerber_smdmask_shrunk_c1.gbr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto w = Start();
    LoadBoard(*w, c.board);
    shown.clear();
    // The four answers below trace the run: OK writes a.gbr; OK again meets the cancelled save and
    // writes nothing; OK a third time writes b.gbr with the first choices kept; false closes.
    files = {Path("a.gbr"), QString(), Path("b.gbr")};  // the second save dialog is cancelled
    AnswerDialogs({[&](QDialog* d) {
                     c.choose(d);
                     return true;
                   },
                   [](QDialog*) { return true; }, [](QDialog*) { return true; },
                   [&](QDialog*) { return false; }});
    w->RunCommand("GerberExport");
    EXPECT_EQ(ReadFile(Out("a.gbr")), Expected(c.expected));
    EXPECT_EQ(ReadFile(Out("b.gbr")), Expected(c.expected)) << "the dialog keeps its choices";
    // The cancelled save shows nothing, so two files give exactly two messages.
    ASSERT_EQ(shown.size(), 2u) << "one message per file written";
    EXPECT_EQ(shown[0].caption, "Gerber file (RS274X format)");
    EXPECT_EQ(shown[0].text, "File created successfully.");
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
  }
}

TEST_F(OutputDialogs, GerberFileThatCannotBeCreatedReportsAndReopens) {
  auto w = Start();
  LoadBoard(*w, tf::testing::SmallBoard);
  // The folder "missing" does not exist, so the file cannot be created.
  files = {Path("missing/a.gbr")};
  int opened = 0;
  // The dialog opens again after the failure; the second answer closes it, so `opened` ends at 2.
  AnswerDialogs({[&](QDialog*) { return ++opened, true; }, [&](QDialog*) { return ++opened, false; }});
  w->RunCommand("GerberExport");
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
  // The program's one message for a file that could not be written, naming it.
  EXPECT_EQ(shown[0].text, "The file \"" + Path("missing/a.gbr") + "\" can not be written.");
}

// The default file name of the chosen layer in the UI language, and the folder of the last file.
TEST_F(OutputDialogs, GerberSaveDialogOffersLayerFileNameInLastFolder) {
  // Language index 0 gives other file names and messages than English (Loetstop1 here against
  // Soldermask1 in the all-layers test).
  WriteLanguage(0);
  auto w = Start();
  LoadBoard(*w, tf::testing::MaskBoard);
  QDir(dir.path()).mkdir("out");
  QStringList offered;
  // The first save dialog gets out/first.gbr; the second returns an empty string and so is
  // cancelled.
  SetFileDialogHook([&](bool, const QString& start, const QString&) {
    offered << start;
    return offered.size() == 1 ? Path("out/first.gbr") : QString();
  });
  AnswerDialogs({[](QDialog* d) {
                   Click(d, "LStop1");
                   return true;
                 },
                 [](QDialog* d) {
                   Click(d, "SMD1");
                   return true;
                 },
                 [](QDialog*) { return false; }});
  w->RunCommand("GerberExport");
  ASSERT_EQ(offered.size(), 2);
  EXPECT_TRUE(offered[0].endsWith("/Loetstop1.GBR")) << offered[0].toStdString();
  // The first offer has no earlier file to follow and still does not start in the test folder,
  // which holds the settings.
  EXPECT_FALSE(offered[0].startsWith(dir.path())) << "never the settings folder";
  // The second offer is the folder of the first file plus the SMD layer's name.
  EXPECT_EQ(offered[1], Path("out/SMD_Maske1.GBR"));
  // The second save was cancelled, so only the first file is reported.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, QString::fromUtf8("文件成功创建。"));
}

// "All layers": the whole set named after the project into one folder; one question when files
// would be replaced, one summary; the choice stays for the next round.
TEST_F(OutputDialogs, AllLayersWritesTheSetWithOneQuestionAndOneSummary) {
  auto w = Start();
  LoadBoard(*w, tf::testing::MaskBoard);
  // The project is saved as amp.tfl so that the set's file names start with "amp".
  files.push_back(Path("amp.tfl"));
  ASSERT_TRUE(w->Save());
  QDir(dir.path()).mkdir("out");
  const QString out = Path("out");
  // Every save dialog here returns the out folder; an empty filter marks a folder question.
  SetFileDialogHook([&](bool, const QString&, const QString& filter) {
    EXPECT_TRUE(filter.isEmpty()) << "a folder is asked for";
    return out;
  });
  bool allStaysChosen = false;
  AnswerDialogs({[](QDialog* d) {
                   Click(d, "Alle");
                   Click(d, "BohrungenFrei");
                   return true;
                 },
                 [&](QDialog* d) {
                   allStaysChosen = Find<QRadioButton>(d, "Alle")->isChecked();
                   return true;  // the same set again: the files are there now
                 },
                 [](QDialog*) { return false; }});
  answers = {QMessageBox::Ok, QMessageBox::Yes};  // the first summary, then the question
  w->RunCommand("GerberExport");
  EXPECT_TRUE(allStaysChosen);
  const QStringList names = QDir(out).entryList(QDir::Files, QDir::Name);
  // Five files: three layers, the drill file and the job file, matching the "5 files" of the
  // summary.
  EXPECT_EQ(names, (QStringList{"amp-Copper1.GBR", "amp-SMD_Mask1.GBR", "amp-Soldermask1.GBR", "amp.DRL",
                                "amp.gbrjob"}));
  EXPECT_NE(ReadFile(Out("out/amp-Copper1.GBR")).find("AUGENFREISTANZEN"), std::string::npos)
      << "the dialog's punching reaches the copper";
  ASSERT_EQ(shown.size(), 3u) << "summary, question, summary";
  EXPECT_EQ(shown[0].icon, QMessageBox::Information);
  EXPECT_TRUE(shown[0].text.startsWith("5 files written to " + out + ":")) << shown[0].text.toStdString();
  EXPECT_TRUE(shown[0].text.contains("amp-Soldermask1.GBR"));
  EXPECT_EQ(shown[1].icon, QMessageBox::Question);
  // The first round wrote three .GBR files, and the question names each of them once.
  EXPECT_EQ(shown[1].text.count(".GBR"), 3) << "one question naming every file";
  EXPECT_EQ(shown[2].icon, QMessageBox::Information);

  // Answering No writes nothing and shows nothing more.
  const std::string before = ReadFile(Out("out/amp.gbrjob"));
  shown.clear();
  answers = {QMessageBox::No};
  // OK reaches the replace question, which is answered No; false then closes the dialog.
  AnswerDialogs({[](QDialog*) { return true; }, [](QDialog*) { return false; }});
  w->RunCommand("GerberExport");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Question);
  EXPECT_EQ(ReadFile(Out("out/amp.gbrjob")), before);
}

// The drill dialog's choices against the core's files; the dialect switches go to the settings.
TEST_F(OutputDialogs, DrillDialogWritesChosenFormatAndKeepsDialect) {
  struct Case {
    const char* expected;
    std::function<void(QDialog*)> choose;
  };
  const Case cases[] = {
      {"excellon_inch_sorted.drl", [](QDialog*) {}},
      {"excellon_mm32_bottom_hpgl.drl",
       [](QDialog* d) {
         Click(d, "RB_MM32");
         Click(d, "RB_Kupfer_HPGL");
       }},
      {"excellon_mm32_none.drl",
       [](QDialog* d) {
         // With both drill kinds switched off the core still writes a file, compared with its own
         // golden output.
         for (const char* n : {"RB_MM32", "CB_Bohrungen", "CB_Vias"}) Click(d, n);
       }},
      {"excellon_mm33_nlz_m71_nog90_unsorted.drl",
       [](QDialog* d) {
         for (const char* n : {"RB_MM33", "CB_LeadingZero", "CB_M71", "CB_NoG90", "CB_Sortieren"}) Click(d, n);
       }},
  };
  for (const Case& c : cases) {
    // Each case starts a new window, but they all share one settings file.
    SCOPED_TRACE(c.expected);
    auto w = Start();
    LoadBoard(*w, tf::testing::DrillBoard);
    files = {Path("x.drl")};
    AnswerDialogs({[&](QDialog* d) {
      c.choose(d);
      return true;
    }});
    w->RunCommand("DrillExport");
    EXPECT_EQ(ReadFile(Out("x.drl")), Expected(c.expected));
    EXPECT_TRUE(shown.empty()) << "no message after a drill file";
  }
  // The settings hold the last case's switches: M71 and NoG90 were clicked there, giving `M71` and
  // `G90` true, while comments stayed at false.
  IniFile ini(Out(kSettingsFileName));
  ExcellonSettings stored;
  stored.Load(ini);
  EXPECT_TRUE(stored.M71);
  EXPECT_TRUE(stored.G90);
  EXPECT_FALSE(stored.Kommentare);

  // A new run reads the switches back; OK stores them even when the save dialog is cancelled.
  auto w = Start();
  LoadBoard(*w, tf::testing::DrillBoard);
  bool m71 = false, noG90 = false;
  AnswerDialogs({[&](QDialog* d) {
    m71 = Find<QCheckBox>(d, "CB_M71")->isChecked();
    noG90 = Find<QCheckBox>(d, "CB_NoG90")->isChecked();
    // Clicked before OK; the save dialog that follows finds `files` empty, and `Kommentare` is
    // still stored as true below.
    Click(d, "CB_NoComments");
    return true;
  }});
  w->RunCommand("DrillExport");
  EXPECT_TRUE(m71);
  EXPECT_TRUE(noG90);
  stored.Load(ini);
  EXPECT_TRUE(stored.Kommentare);
}

TEST_F(OutputDialogs, DrillDialogCancelWritesNothing) {
  auto w = Start();
  LoadBoard(*w, tf::testing::DrillBoard);
  files = {Path("x.drl")};
  AnswerDialogs({[](QDialog* d) {
    // Cancel neither writes the file nor stores M71.
    Click(d, "CB_M71");
    return false;
  }});
  w->RunCommand("DrillExport");
  EXPECT_FALSE(QFileInfo::exists(Path("x.drl")));
  IniFile ini(Out(kSettingsFileName));
  ExcellonSettings stored;
  stored.Load(ini);
  EXPECT_FALSE(stored.M71);
}

TEST_F(OutputDialogs, DrillListCountsTheCheckedKindsAndCopies) {
  TPlatine b;
  tf::testing::DrillBoard(b);
  TBohrInfoDlg d(b.Objects, false, kLangEn);
  // Four drillings: three of 0.80 mm and one of 1.00 mm.
  EXPECT_EQ(d.ListText(), "   3 x  0.80 mm\n   1 x  1.00 mm\n----------------\n   4 drilings");
  Click(&d, "CB_Vias");
  // Without vias one 0.80 mm and the 1.00 mm drilling drop out, which leaves 2.
  EXPECT_EQ(d.ListText(), "   2 x  0.80 mm\n----------------\n   2 drilings");
  // Button1 copies the list text to the clipboard and confirms with one message.
  Click(&d, "Button1");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), d.ListText());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "The text is now in the clipboard");

  auto w = Start();
  QString listed;
  // The window's own command opens the list dialog; its title is read and it is closed at once.
  AnswerDialogs({[&](QDialog* dlg) { return listed = dlg->windowTitle(), false; }});
  w->RunCommand("ListDrillings");
  EXPECT_EQ(listed, "Drillings");
}

}  // namespace
}  // namespace tf::app::test
