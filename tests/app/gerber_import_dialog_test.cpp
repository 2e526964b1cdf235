// The Gerber import from the window: the OK checks and questions of its dialog, the target board,
// and the preview of a file being chosen.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include "app/dialogs/gerber_import_dialog.h"
#include "app/dialogs/gerber_preview.h"
#include "app_fixture.h"

namespace tf::app::test {
namespace {

// One track of 0.01 inch from (0, 0) to (1, 0) inch.
constexpr const char* kTrackGerber = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\nD10*\nX0Y0D02*\nX10000Y0D01*\nM02*\n";

// Every test starts from the English catalogue, so the expected message texts and captions below
// are the English ones.
class GerberImportDialog : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteLanguage(1);
    SetLanguageIndex(kLangEn);
  }
  // Writes the text into the test folder and returns the full path, which is the form the dialog
  // fields and the expected messages use.
  QString Write(const char* name, const char* text) {
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return Path(name);
  }
  // Looks the line edit up by object name; a wrong name yields a null pointer here, not a test
  // failure.
  static void Field(QDialog* d, const char* name, const QString& text) {
    d->findChild<QLineEdit*>(name)->setText(text);
  }
};

// Each lambda handles one opening of the import dialog in turn, so three lambdas mean the dialog
// is shown again after each refused OK.
TEST_F(GerberImportDialog, OkChecksTheFilesAndAsksAboutDoubtfulOnes) {
  auto w = Start();
  const QString good = Write("top.gbr", kTrackGerber);
  const QString doubtful = Write("notes.txt", "hello\n");
  // Consumed in order: Ok closes the missing-file warning, No answers the question about notes.txt
  // (the dialog opens again), and Yes answers the same question on the third attempt.
  answers = {QMessageBox::Ok, QMessageBox::No, QMessageBox::Yes};
  int attempts = 0;
  AnswerDialogs({[&](QDialog* d) {
                   ++attempts;
                   // The blanks around the path check that OK trims the fields; the third lambda
                   // reads the trimmed value back.
                   Field(d, "E_K1", "  " + good + " ");
                   Field(d, "E_B1", Path("missing.gbr"));
                   return true;  // refused: the S1 file does not exist
                 },
                 [&](QDialog* d) {
                   ++attempts;
                   Field(d, "E_B1", doubtful);
                   return true;  // No to the question: refused again
                 },
                 [&](QDialog* d) {
                   ++attempts;
                   EXPECT_EQ(d->findChild<QLineEdit*>("E_K1")->text(), good) << "the fields are trimmed";
                   return true;  // Yes: imported
                 }});
  const size_t boards = w->Projekt().boards.size();
  w->RunCommand("GerberImport");
  EXPECT_EQ(attempts, 3);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
  EXPECT_EQ(shown[0].caption, "Gerber-Import");
  EXPECT_EQ(shown[0].text, Path("missing.gbr") + "\n\nThis file does not exist.");
  EXPECT_EQ(shown[1].icon, QMessageBox::Question);
  EXPECT_TRUE(shown[1].text.startsWith(doubtful + "\n\n"));
  ASSERT_EQ(w->Projekt().boards.size(), boards + 1);
  EXPECT_EQ(w->Projekt().ShownBoard().Name(), "XGerber");
  const ObjectList& list = w->Projekt().Objects();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->Kind, kTrack);
  EXPECT_EQ(list[0]->Layer, kC1);
  // Placed so its bounds (the track's round cap included) start 5 mm from the left edge, and the
  // board sized around it with the same margin.
  EXPECT_FLOAT_EQ(list[0]->Points[0].x, 500 + 12);
  // Track length 1 inch = 2540, plus a cap of 12 at each end (24), plus two 5 mm margins (1000).
  EXPECT_EQ(w->Projekt().working.SizeX, 2540 + 24 + 1000);
}

TEST_F(GerberImportDialog, CurrentBoardIsClearedOnlyAfterConfirmation) {
  auto w = Start();
  const QString good = Write("top.gbr", kTrackGerber);
  // A pad on C2 stands in for existing content, so the test can tell whether the board was cleared
  // or kept.
  w->Projekt().Objects().push_back(NewPad({1000, -1000}, kC2, kShapeRound, 80, 40));
  auto importIntoCurrent = [&](QDialog* d) {
    Field(d, "E_K2", good);
    d->findChild<QRadioButton*>("RB_AktuellePlatine")->setChecked(true);
    return true;
  };
  // Cancel answers the deletion warning, so the import must stop before any object is removed.
  answers = {QMessageBox::Cancel};
  AnswerDialogs({importIntoCurrent});
  w->RunCommand("GerberImport");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "All objects of the current board will be deleted.\nDo you want to continue?\n");
  ASSERT_EQ(w->Projekt().Objects().size(), 1u);
  EXPECT_EQ(w->Projekt().Objects()[0]->Kind, kPad) << "Cancel keeps the board";

  // The second run changes no field: the C2 file and the current-board choice both come from the
  // first run's dialog.
  answers = {QMessageBox::Ok};
  bool keptChoice = false;
  AnswerDialogs({[&](QDialog* d) {
    keptChoice = d->findChild<QRadioButton*>("RB_AktuellePlatine")->isChecked();
    return true;
  }});
  w->RunCommand("GerberImport");
  EXPECT_TRUE(keptChoice) << "the dialog keeps its fields for the run";
  ASSERT_EQ(w->Projekt().Objects().size(), 1u);
  EXPECT_EQ(w->Projekt().Objects()[0]->Kind, kTrack);
  // The track lands on C2 because the file was given in the E_K2 field.
  EXPECT_EQ(w->Projekt().Objects()[0]->Layer, kC2);
  // Importing into the current board adds no board.
  EXPECT_EQ(w->Projekt().boards.size(), 1u);
}

TEST_F(GerberImportDialog, WhatWasNotFollowedIsListedAfterTheImport) {
  auto w = Start();
  const QString mirrored = Write("mirrored.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%MIA1B0*%\n%ADD10C,0.0100*%\nD10*\n"
                                                 "X0Y0D02*\nX10000Y0D01*\nD11*\nX0Y0D03*\nM02*\n");
  AnswerDialogs({[&](QDialog* d) {
    Field(d, "E_K1", mirrored);
    return true;
  }});
  w->RunCommand("GerberImport");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Information);
  EXPECT_EQ(shown[0].caption, "Gerber-Import");
  const QStringList lines = shown[0].text.split('\n');
  ASSERT_EQ(lines.size(), 3) << shown[0].text.toStdString();
  EXPECT_EQ(lines[0], "The imported layout differs from the files in 2 places:");
  EXPECT_TRUE(lines[1].startsWith(mirrored + ", line 3: image mirroring (%MI)")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith(mirrored + ", line 9: aperture D11")) << lines[2].toStdString();
  // Only the track is imported; the flash with the undefined aperture adds no object.
  EXPECT_EQ(w->Projekt().Objects().size(), 1u);
}

TEST_F(GerberImportDialog, OptionsReachTheImportAndPreviewReadsGerberOnly) {
  // Built directly, without the main window, so only the dialog's own mapping from widgets to
  // options is exercised.
  TGerberImport_Dlg d(kLangEn);
  GerberImportOptions defaults = d.Options();
  EXPECT_EQ(defaults.unit, ExcellonUnit::Auto);
  EXPECT_FALSE(defaults.format) << "the drill format comes from the file unless chosen";
  EXPECT_TRUE(defaults.createVias);
  EXPECT_FALSE(defaults.mergeTracks);
  EXPECT_FALSE(defaults.intoCurrentBoard);
  // Each click switches a choice from its default: millimetres, the 3.2 drill format, no vias and
  // merged tracks.
  for (const char* n : {"RB_MM", "RB_32", "CB_CreateVias", "CB_OptimizeTracks"})
    d.findChild<QAbstractButton*>(n)->click();
  Field(&d, "E_I2", "i2.gbr");
  Field(&d, "E_U", "o.gbr");
  Field(&d, "E_Drill", "d.drl");
  Field(&d, "E_M2", "m2.gbr");
  const GerberImportOptions o = d.Options();
  EXPECT_EQ(o.unit, ExcellonUnit::Mm);
  ASSERT_TRUE(o.format);
  EXPECT_EQ(o.format->intDigits, 3);
  EXPECT_EQ(o.format->decDigits, 2);
  EXPECT_FALSE(o.createVias);
  EXPECT_TRUE(o.mergeTracks);
  EXPECT_EQ(o.gerberFiles[4], "o.gbr");  // the outline field feeds layer O
  // Field E_I2 lands at index 6 of gerberFiles, as the outline field lands at index 4.
  EXPECT_EQ(o.gerberFiles[6], "i2.gbr");
  EXPECT_EQ(o.drillFile, "d.drl");
  EXPECT_EQ(o.maskFiles[1], "m2.gbr");

  TGerberVorschau* preview = d.Preview();
  preview->ShowFile(Write("top.gbr", kTrackGerber));
  ASSERT_EQ(preview->Objects().size(), 1u);
  EXPECT_EQ(preview->Objects()[0]->Layer, kC1);
  EXPECT_EQ(preview->windowTitle(), "top.gbr");
  // The file has no %FS format statement, so the preview shows nothing even though a flash command
  // is present.
  preview->ShowFile(Write("notes.txt", "X0Y0D03*\n"));
  EXPECT_TRUE(preview->Objects().empty()) << "no format statement, no preview";
  QImage image(preview->size(), QImage::Format_RGB32);
  // Shown again because the previous call emptied the preview; render draws the widget into the
  // image at its current size.
  preview->ShowFile(Path("top.gbr"));
  preview->render(&image);
  bool red = false;
  for (int y = 0; y < image.height() && !red; ++y)
    for (int x = 0; x < image.width() && !red; ++x) red = image.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_TRUE(red) << "the track is drawn in red";
}

}  // namespace
}  // namespace tf::app::test
