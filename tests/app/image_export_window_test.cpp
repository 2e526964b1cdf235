// Picture export from the window: the dialog's figures and format rules, the large-bitmap
// question, the resolution kept in the settings file and the pictures the menu commands write.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "app/dialogs/export_dialog.h"
#include "app_fixture.h"
#include "files/settings.h"
#include "files/settings_ini.h"

namespace tf::app::test {
namespace {

// Returns the text of a named label; used to read the dialog's computed figures.
QString Label(QWidget* d, const char* name) { return Find<QLabel>(d, name)->text(); }

// The fixture uses the English catalogue, and the settings file it reads is written to the test
// folder.
class ImageExportWindow : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteLanguage(1);
    SetLanguageIndex(kLangEn);
  }
  // A board of the given size with one C1 pad at (20 mm, -25 mm).
  void PutBoard(TForm1& w, int32_t width, int32_t height) {
    // Sizes are in 0.01 mm, so 10000 by 5000 is a 100 mm by 50 mm board.
    w.Projekt().working.SizeX = width;
    w.Projekt().working.SizeY = height;
    w.Projekt().working.ActiveLayer = kC1;
    w.Projekt().Objects().push_back(NewPad({2000, -2500}, kC1, kShapeRound, 300, 0));
  }
  // Reads the resolution back from the settings file on disk, so a pass shows it was written there
  // and not only held in memory.
  int StoredDpi() const { return LoadExportBitmapDpi(IniFile(Path("TFORGE50.INI").toStdString())); }
};

TEST_F(ImageExportWindow, DialogShowsTheFiguresOfTheChosenResolution) {
  EnsureApp();
  TExportDlg d(ImageFormat::Bmp, 10000, 5000, kLangEn);
  d.SetDpi(300);
  auto* bar = Find<QSlider>(&d, "TrackBar");
  EXPECT_EQ(bar->minimum(), 100);
  EXPECT_EQ(bar->maximum(), 600);
  EXPECT_EQ(bar->tickInterval(), 20);
  EXPECT_EQ(d.windowTitle(), "Bitmap export (all visible layers)");
  EXPECT_EQ(Label(&d, "L_Original"), "100.0 mm x 50.0 mm");
  EXPECT_EQ(Label(&d, "L_dpi"), "300 dpi");
  // 100 mm / 25.4 * 300 = 1181.1 gives 1181, and 50 mm gives 590.6, rounded to 591.
  EXPECT_EQ(Label(&d, "L_Pixel"), "1181 x 591");
  EXPECT_TRUE(Find<QRadioButton>(&d, "RB_SW")->isChecked());  // black and white first
  EXPECT_EQ(Label(&d, "L_Speicher"), "85 kB");
  Find<QRadioButton>(&d, "RB_Farbe")->click();
  // Colour takes about 24 times the black-and-white figure for the same 1181 x 591 pixels.
  EXPECT_EQ(Label(&d, "L_Speicher"), "2046 kB");
  bar->setValue(100);
  EXPECT_EQ(Label(&d, "L_dpi"), "100 dpi");
  // At 100 dpi: 393.7 rounds to 394 and 196.9 rounds to 197.
  EXPECT_EQ(Label(&d, "L_Pixel"), "394 x 197");
  EXPECT_EQ(d.Options().dpi, 100);
  EXPECT_FALSE(d.Options().blackWhite);
  d.SetDpi(5000);  // a hand-edited settings file
  // Values above the slider's range are clamped to its maximum of 600.
  EXPECT_EQ(d.Options().dpi, 600);
}

TEST_F(ImageExportWindow, GifJpegAndSvgAreAlwaysInColour) {
  EnsureApp();
  // In these formats the black-and-white choice is disabled and colour is preselected, whatever
  // the language.
  for (ImageFormat f : {ImageFormat::Gif, ImageFormat::Jpeg, ImageFormat::Svg}) {
    TExportDlg d(f, 10000, 5000, kLangFr);
    EXPECT_FALSE(Find<QRadioButton>(&d, "RB_SW")->isEnabled());
    EXPECT_TRUE(Find<QRadioButton>(&d, "RB_Farbe")->isChecked());
    EXPECT_FALSE(d.Options().blackWhite);
  }
  EXPECT_EQ(TExportDlg(ImageFormat::Gif, 1, 1, kLangFr).windowTitle(), "Exportation GIF");
  EXPECT_EQ(TExportDlg(ImageFormat::Jpeg, 1, 1, kLangFr).windowTitle(), "Exportation JPG");
  TExportDlg png(ImageFormat::Png, 1, 1, kLangEn);
  EXPECT_TRUE(Find<QRadioButton>(&png, "RB_SW")->isEnabled());
}

TEST_F(ImageExportWindow, TitleBarHelpAsksForTheFormatsTopic) {
  EnsureApp();
  for (const auto& [format, topic] : {std::pair{ImageFormat::Bmp, 32000}, std::pair{ImageFormat::Gif, 32100},
                                      std::pair{ImageFormat::Jpeg, 32150}}) {
    TExportDlg d(format, 1000, 1000, kLangEn);
    int asked = 0;
    // The dialog answers the What's This mode event by emitting helpRequested with a topic number
    // for each format, instead of entering the mode.
    QObject::connect(&d, &TExportDlg::helpRequested, [&](int t) { asked = t; });
    QEvent help(QEvent::EnterWhatsThisMode);
    QApplication::sendEvent(&d, &help);
    EXPECT_EQ(asked, topic);
  }
}

TEST_F(ImageExportWindow, LargeBitmapIsConfirmedAndCancelKeepsTheDialogOpen) {
  auto w = Start();
  PutBoard(*w, 16000, 10000);  // 600 dpi in colour: 26157 kB
  int dialogsSeen = 0;
  auto choose600Colour = [&](QDialog* d) {
    ++dialogsSeen;
    Find<QSlider>(d, "TrackBar")->setValue(600);
    Find<QRadioButton>(d, "RB_Farbe")->click();
    return true;
  };
  // Cancel on the first large-bitmap warning sends the user back to the dialog, which is why two
  // handlers are queued; Ok on the second one writes the file.
  answers = {QMessageBox::Cancel, QMessageBox::Ok};
  files = {Path("large.bmp")};
  AnswerDialogs({choose600Colour, choose600Colour});
  w->RunCommand("ExportBmp");
  EXPECT_EQ(dialogsSeen, 2);  // the first OK was taken back
  ASSERT_EQ(shown.size(), 2u);
  for (const Shown& s : shown) {
    EXPECT_EQ(s.icon, QMessageBox::Warning);
    EXPECT_EQ(s.caption, "Traceforge");
    EXPECT_TRUE(s.text.startsWith("You are about to create a large bitmap.\nBetter make sure")) << s.text.toStdString();
  }
  const QImage img(Path("large.bmp"));
  EXPECT_EQ(img.size(), QSize(3780, 2362));
  // The resolution chosen in the accepted dialog is saved to the settings file.
  EXPECT_EQ(StoredDpi(), 600);
}

TEST_F(ImageExportWindow, ResolutionIsKeptEvenWhenNothingIsWritten) {
  auto w = Start();
  PutBoard(*w, 10000, 5000);
  // The first handler reads the slider before changing it, so the test also checks that 300 is the
  // value when nothing is stored yet.
  AnswerDialogs({[](QDialog* d) {
    EXPECT_EQ(Find<QSlider>(d, "TrackBar")->value(), 300);  // the default
    Find<QSlider>(d, "TrackBar")->setValue(200);
    return true;
  }});
  w->RunCommand("ExportJpg");  // the save dialog is cancelled
  EXPECT_EQ(StoredDpi(), 200);
  EXPECT_TRUE(shown.empty());
  AnswerDialogs({[](QDialog* d) {
    EXPECT_EQ(Find<QSlider>(d, "TrackBar")->value(), 200);
    Find<QSlider>(d, "TrackBar")->setValue(400);
    // Returning false here still leaves 400 in the settings file, and no picture is written.
    return false;
  }});
  w->RunCommand("ExportGif");
  EXPECT_EQ(StoredDpi(), 400);
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.gif", "*.jpg"}).isEmpty());
}

TEST_F(ImageExportWindow, EveryMenuItemWritesItsPictureWithoutTheSelection) {
  auto w = Start();
  PutBoard(*w, 10000, 5000);
  w->Projekt().Objects().back()->Selected = 1;
  // The grid is switched on, and the pad's pixel must still show the pad colour or black, so the
  // selection and grid drawing do not cover it.
  w->Settings().options.RasterSichtbar = true;
  const uint32_t padColour = LayerColor(w->Schemes().Current(), kC1);
  struct Case {
    const char* menuItem;
    const char* file;
    bool blackWhite;  // the dialog's first choice where the format allows it
  };
  for (const Case& c : {Case{"N1", "p.bmp", true}, Case{"JPGjpg1", "p.jpg", false}, Case{"GIFExport1", "p.gif", false},
                        Case{"PNGExport1", "p.png", true}, Case{"SVGExport1", "p.svg", false}}) {
    SCOPED_TRACE(c.menuItem);
    QAction* item = w->findChild<QAction*>(c.menuItem);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->text().isEmpty());
    files = {Path(c.file)};
    AcceptNextDialog();
    item->trigger();
    EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown.front().text.toStdString());
    ASSERT_TRUE(QFileInfo::exists(Path(c.file)));
    // SVG is only checked for existence, since QImage does not read it here.
    if (QString(c.file).endsWith(".svg")) continue;
    const QImage img(Path(c.file));
    ASSERT_EQ(img.size(), QSize(1181, 591));
    // 20 mm at 300 dpi is 236.2 pixels from the left and 25 mm is 295.3 pixels from the top, since
    // y runs downward as the coordinate grows negative.
    const QColor at = img.pixelColor(236, 295);  // the pad's centre
    const QColor want = c.blackWhite ? QColor(Qt::black) : ToQColor(padColour);
    // Black-and-white pictures are checked to have a 1-bit image depth, and colour pictures a
    // different depth.
    EXPECT_EQ(img.depth() == 1, c.blackWhite);
    // The tolerance of 12 per channel allows for JPEG compression.
    EXPECT_NEAR(at.red(), want.red(), 12);
    EXPECT_NEAR(at.green(), want.green(), 12);
    EXPECT_NEAR(at.blue(), want.blue(), 12);
  }
  EXPECT_EQ(w->Projekt().Objects().back()->Selected, 1);
}

}  // namespace
}  // namespace tf::app::test
