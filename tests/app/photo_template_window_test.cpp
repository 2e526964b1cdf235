// The photo view's window, the template dialog and buttons, and the layer information, driven
// through the main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QPushButton>
#include <QTabBar>
#include <QtTest/QTest>
#include <map>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

#include "app/canvas_widgets.h"
#include "app/canvas_fixture.h"
#include "view/color_scheme.h"
#include "view/photo_view.h"

namespace tf::app::test {
namespace {

QDialog* PhotoWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TRealAnsichtDlg") return qobject_cast<QDialog*>(w);
  return nullptr;
}

// A two-colour BMP, black on the left half, stating `dpi` in its header.
QString WriteTemplateBmp(const QString& path, QSize size, int dpi) {
  QImage img(size, QImage::Format_Mono);
  img.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  img.fill(1);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width() / 2; ++x) img.setPixel(x, y, 0);
  img.setDotsPerMeterX(int(std::lround(dpi * 100 / 2.54)));
  EXPECT_TRUE(img.save(path, "BMP"));
  return path;
}

// A board point midway between grid lines (grid step 127), where only the board's own picture shows.
constexpr float Mid(int n) { return 127.0f * float(n) + 63.0f; }

class PhotoTemplate : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    WriteLanguage(1);
  }
  // The colour the drawing area shows at a board point (the picture as it is now).
  uint32_t Shows(TForm1& w, TFloatPoint b) {
    canvas->repaint();
    const IntPoint d = BoardToClient(w.View(), b);
    return FromQColor(canvas->Picture().pixelColor(d.x, d.y));
  }
  void Press(TForm1& w, const char* button) { w.findChild<QToolButton*>(button)->click(); }
  void SetLayer(TForm1& w, const char* radio) { w.findChild<QRadioButton*>(radio)->click(); }
  QWidget* TemplatePanel(TForm1& w) { return w.findChild<QWidget*>("P_Vorlage"); }
  // Loads template 1 (C1 active) through the dialog.
  void LoadTemplate(TForm1& w, const QString& path) {
    SetLayer(w, "RB_K1");
    files.push_back(path);
    AnswerDialogs({[](QDialog* d) {
      d->findChild<QPushButton*>("B_Suchen1")->click();
      return true;
    }});
    w.RunCommand("Template");
  }
};

TEST_F(PhotoTemplate, PhotoViewWindowSwitchesSidesKeepingTheRegionInView) {
  auto w = StartOnBoard();
  w->resize(900, 700);  // the new board's 1600-pixel drawing area is wider than the window
  QApplication::processEvents();
  auto* hbar = w->findChild<QScrollArea*>("ScrollBoxEx1")->horizontalScrollBar();
  hbar->setValue(hbar->maximum() / 4);
  QApplication::processEvents();

  Press(*w, "SB_RealAnsicht");
  QDialog* photo = PhotoWindow();
  ASSERT_NE(photo, nullptr);
  EXPECT_TRUE(photo->isVisible());
  EXPECT_EQ(w->ToolMode(), 3);
  EXPECT_TRUE(shown.empty());  // no "not available"
  EXPECT_FALSE(w->View().mirrored);
  const IntPoint mid{w->View().clientWidth / 2, w->View().clientHeight / 2};
  const IntPoint before = ClientToBoard(w->View(), mid);
  const int hpos = w->View().hpos;
  ASSERT_GT(hpos, 0);
  EXPECT_EQ(Shows(*w, {float(before.x), float(before.y)}), photo::kBoard);

  photo->findChild<QRadioButton*>("RB_K2")->click();
  EXPECT_TRUE(w->View().mirrored);
  EXPECT_NE(w->View().hpos, hpos);
  const IntPoint after = ClientToBoard(w->View(), mid);
  EXPECT_NEAR(after.x, before.x, 2 / w->View().zoom);  // the same part of the board
  EXPECT_EQ(after.y, before.y);

  photo->findChild<QCheckBox*>("CB_XRay")->click();  // an option alone moves nothing
  EXPECT_TRUE(w->View().mirrored);
  EXPECT_NEAR(ClientToBoard(w->View(), mid).x, before.x, 2 / w->View().zoom);

  // Another tool ends the photo view; the mirroring ends with it and the region stays.
  Press(*w, "SB_Line");
  EXPECT_FALSE(photo->isVisible());
  EXPECT_FALSE(w->View().mirrored);
  EXPECT_EQ(w->View().hpos, hpos);

  // Shown again it still looks from side 2; Escape closes it back to the edit tool.
  Press(*w, "SB_RealAnsicht");
  EXPECT_TRUE(w->View().mirrored);
  EXPECT_NEAR(ClientToBoard(w->View(), mid).x, before.x, 2 / w->View().zoom);
  QTest::keyClick(photo, Qt::Key_Escape);
  EXPECT_FALSE(photo->isVisible());
  EXPECT_EQ(w->ToolMode(), 0);
  EXPECT_TRUE(w->findChild<QToolButton*>("SB_Standard")->isChecked());
  EXPECT_FALSE(w->View().mirrored);
  EXPECT_EQ(w->View().hpos, hpos);
}

TEST_F(PhotoTemplate, TemplateDialogLoadsShowsAndDeletes) {
  auto w = StartOnBoard();
  // 1200 x 600 pixels at 600 dpi: 50.8 x 25.4 mm from the board's upper-left corner.
  const QString bmp = WriteTemplateBmp(Path("scan.bmp"), {1200, 600}, 600);
  SetLayer(*w, "RB_K1");
  w->Projekt().modified = false;
  QString filter;
  SetFileDialogHook([&](bool, const QString&, const QString& f) {
    filter = f;  // in the program's own form; the dialog helper turns it into Qt's
    return bmp;
  });
  bool pageOne = false, enabledBefore = true, enabledAfter = false, ticked = false;
  QString label;
  int dpi = 0;
  AnswerDialogs({[&](QDialog* d) {
    pageOne = d->findChild<QTabWidget*>("PageControl1")->currentIndex() == 0;
    enabledBefore = d->findChild<QCheckBox*>("CB_Vorlage1")->isEnabled();
    d->findChild<QPushButton*>("B_Suchen1")->click();
    enabledAfter = d->findChild<QCheckBox*>("CB_Vorlage1")->isEnabled();
    ticked = d->findChild<QCheckBox*>("CB_Vorlage1")->isChecked();
    label = d->findChild<QLabel*>("L_Dateiname1")->text();
    dpi = d->findChild<QSpinBox*>("SE_DPI1")->value();
    return true;
  }});
  w->RunCommand("Template");
  EXPECT_TRUE(pageOne);
  EXPECT_FALSE(enabledBefore);
  EXPECT_TRUE(enabledAfter);
  EXPECT_TRUE(ticked);
  EXPECT_EQ(label, "scan.bmp");
  EXPECT_EQ(dpi, 600);
  EXPECT_EQ(filter, T("TemplateDlg.Filter"));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(w->Projekt().modified);
  EXPECT_EQ(w->Projekt().working.Template1File, bmp.toStdString());
  EXPECT_EQ(w->Projekt().working.Template1On, 1);
  EXPECT_TRUE(TemplatePanel(*w)->isVisible());
  EXPECT_EQ(TemplatePanel(*w)->width(), 58);
  EXPECT_EQ(Shows(*w, {Mid(7), -Mid(7)}), 0x00FF00u);  // black half in the template colour
  EXPECT_EQ(Shows(*w, {Mid(31), -Mid(7)}), 0x000000u);  // white half in the background
  // Side 2 has its own template: none.
  SetLayer(*w, "RB_K2");
  EXPECT_EQ(Shows(*w, {Mid(7), -Mid(7)}), 0x000000u);
  EXPECT_FALSE(TemplatePanel(*w)->isVisible());

  // Page 2 opens with C2 active; deleting template 1 there on its page.
  bool pageTwo = false, disabled = false, unticked = false;
  AnswerDialogs({[&](QDialog* d) {
    pageTwo = d->findChild<QTabWidget*>("PageControl1")->currentIndex() == 1;
    d->findChild<QPushButton*>("B_Entfernen1")->click();
    disabled = !d->findChild<QCheckBox*>("CB_Vorlage1")->isEnabled();
    unticked = !d->findChild<QCheckBox*>("CB_Vorlage1")->isChecked();
    label = d->findChild<QLabel*>("L_Dateiname1")->text();
    return true;
  }});
  w->RunCommand("Template");
  EXPECT_TRUE(pageTwo);
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(unticked);
  EXPECT_TRUE(label.isEmpty());
  EXPECT_TRUE(w->Projekt().working.Template1File.empty());
  SetLayer(*w, "RB_K1");
  EXPECT_EQ(Shows(*w, {Mid(7), -Mid(7)}), 0x000000u);
  EXPECT_FALSE(TemplatePanel(*w)->isVisible());
}

TEST_F(PhotoTemplate, ChangesInTheDialogShowAtOnce) {
  auto w = StartOnBoard();
  LoadTemplate(*w, WriteTemplateBmp(Path("scan.bmp"), {1200, 600}, 600));
  uint32_t shiftedLeft = 1, shiftedIn = 1, recoloured = 1, hidden = 1;
  AnswerDialogs({[&](QDialog* d) {
    // 10 mm right: the left edge of the black half moves from 0 to 1000 units.
    d->findChild<QSpinBox*>("SE_XOffset1")->setValue(100);
    shiftedLeft = Shows(*w, {Mid(3), -Mid(7)});
    shiftedIn = Shows(*w, {Mid(11), -Mid(7)});
    AcceptNextDialog([](QDialog* c) { static_cast<QColorDialog*>(c)->setCurrentColor(QColor(255, 0, 0)); });
    d->findChild<QPushButton*>("P_Farbe1")->click();
    recoloured = Shows(*w, {Mid(11), -Mid(7)});
    d->findChild<QCheckBox*>("CB_Vorlage1")->click();
    hidden = Shows(*w, {Mid(11), -Mid(7)});
    return true;
  }});
  w->RunCommand("Template");
  EXPECT_EQ(shiftedLeft, 0x000000u);
  EXPECT_EQ(shiftedIn, 0x00FF00u);
  EXPECT_EQ(recoloured, 0x0000FFu);
  EXPECT_EQ(hidden, 0x000000u);
  EXPECT_EQ(w->Projekt().working.Template1OffsetX, 100);
  EXPECT_EQ(w->Projekt().working.Template1Color, 0x0000FF);
  EXPECT_EQ(w->Projekt().working.Template1On, 0);
  // The buttons stay while the picture is loaded, ticked or not, in the template's colour.
  EXPECT_TRUE(TemplatePanel(*w)->isVisible());
  EXPECT_TRUE(w->findChild<QToolButton*>("SB_NurVorlage")->styleSheet().contains("#ff0000"));
}

TEST_F(PhotoTemplate, LoadErrorKeepsTheLastGoodPicture) {
  auto w = StartOnBoard();
  const QString good = WriteTemplateBmp(Path("scan.bmp"), {100, 50}, 100);
  LoadTemplate(*w, good);
  QFile bad(Path("bad.bmp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("BM this is no picture, only bytes");
  bad.close();
  files.push_back(Path("bad.bmp"));
  QString label;
  AnswerDialogs({[&](QDialog* d) {
    d->findChild<QPushButton*>("B_Suchen1")->click();
    label = d->findChild<QLabel*>("L_Dateiname1")->text();
    return true;
  }});
  w->RunCommand("Template");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Error loading scanned-copy-bitmap: " + Path("bad.bmp"));
  EXPECT_EQ(label, "scan.bmp");
  EXPECT_EQ(w->Projekt().working.Template1File, good.toStdString());
  EXPECT_EQ(Shows(*w, {Mid(3), -Mid(3)}), 0x00FF00u);
}

TEST_F(PhotoTemplate, HeldButtonsHideTheTemplateOrShowItAlone) {
  auto w = StartOnBoard();
  LoadTemplate(*w, WriteTemplateBmp(Path("scan.bmp"), {1200, 600}, 600));
  TObjekt& track = *w->Projekt().Objects().emplace_back(NewTrack(100, kC1));
  AddPoint(track, {500, -Mid(25)});  // below the template
  AddPoint(track, {3000, -Mid(25)});
  w->RunCommand("Repaint");
  const TFloatPoint onTrack{Mid(7), -Mid(25)}, onTemplate{Mid(7), -Mid(3)};
  ASSERT_EQ(Shows(*w, onTemplate), 0x00FF00u);
  ASSERT_EQ(Shows(*w, onTrack), DefaultColorScheme()[2]);

  auto* hide = w->findChild<QToolButton*>("SB_HideVorlage");
  auto* only = w->findChild<QToolButton*>("SB_NurVorlage");
  emit hide->pressed();
  EXPECT_EQ(Shows(*w, onTemplate), 0x000000u);
  EXPECT_EQ(Shows(*w, onTrack), DefaultColorScheme()[2]);
  emit hide->released();
  EXPECT_EQ(Shows(*w, onTemplate), 0x00FF00u);

  emit only->pressed();
  EXPECT_EQ(Shows(*w, onTrack), 0x000000u);
  EXPECT_EQ(Shows(*w, onTemplate), 0x00FF00u);
  EXPECT_EQ(w->Projekt().working.LayerVisible, (std::array<uint8_t, kLayerCount>{1, 1, 1, 1, 1, 1, 1}));
  emit only->released();
  EXPECT_EQ(Shows(*w, onTrack), DefaultColorScheme()[2]);

  // With the template unticked, holding the hide button shows it until the release.
  AnswerDialogs({[](QDialog* d) {
    d->findChild<QCheckBox*>("CB_Vorlage1")->click();
    return true;
  }});
  w->RunCommand("Template");
  ASSERT_EQ(Shows(*w, onTemplate), 0x000000u);
  emit hide->pressed();
  EXPECT_EQ(Shows(*w, onTemplate), 0x00FF00u);
  emit hide->released();
  EXPECT_EQ(Shows(*w, onTemplate), 0x000000u);
  EXPECT_EQ(w->Projekt().working.Template1On, 0);
}

TEST_F(PhotoTemplate, TemplatesBelongToTheirBoardAndFile) {
  auto w = StartOnBoard();
  const QString bmp = WriteTemplateBmp(Path("scan.bmp"), {1200, 600}, 600);
  LoadTemplate(*w, bmp);
  w->RunCommand("NewBoard");
  SetLayer(*w, "RB_K1");
  EXPECT_FALSE(TemplatePanel(*w)->isVisible());
  EXPECT_EQ(Shows(*w, {Mid(7), -Mid(7)}), 0x000000u);
  w->findChild<QTabBar*>("TabSet")->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_TRUE(TemplatePanel(*w)->isVisible());
  EXPECT_EQ(Shows(*w, {Mid(7), -Mid(7)}), 0x00FF00u);

  // Saved and opened again the template comes back; without its file it is dropped.
  files.push_back(Path("board.tfl"));
  w->RunCommand("SaveAs");
  w.reset();
  w = Start({Path("board.tfl")});
  canvas = w->findChild<BoardCanvas*>("PaintBox1");
  EXPECT_EQ(w->Projekt().working.Template1File, bmp.toStdString());
  EXPECT_EQ(w->Projekt().working.Template1On, 1);
  EXPECT_TRUE(TemplatePanel(*w)->isVisible());
  w.reset();
  ASSERT_TRUE(QFile::remove(bmp));
  shown.clear();
  w = Start({Path("board.tfl")});
  EXPECT_TRUE(w->Projekt().working.Template1File.empty());
  EXPECT_EQ(w->Projekt().working.Template1On, 0);
  EXPECT_FALSE(TemplatePanel(*w)->isVisible());
  for (const Shown& m : shown) ADD_FAILURE() << m.text.toStdString();  // none for a board's missing template
}

TEST_F(PhotoTemplate, LayerInformationInTheSchemeColours) {
  auto w = StartOnBoard();
  const ColorScheme s = DefaultColorScheme();
  std::map<QString, uint32_t> colours;
  QString title;
  AnswerDialogs({[&](QDialog* d) {
    title = d->windowTitle();
    for (const char* n : {"S_C1", "S_C3", "S_P1", "S_P3", "S_R1", "S_R2", "S_B1", "S_K2", "S_I1", "P_BK1", "PaintBox2"})
      if (QWidget* c = d->findChild<QWidget*>(n)) colours[n] = c->property("colour").toUInt();
    return true;
  }});
  w->findChild<QToolButton*>("SB_LayerInfo")->click();
  EXPECT_EQ(title, "图层信息");  // the English form keeps the form's own caption
  EXPECT_EQ(colours["S_C1"], s[4]);  // through-hole part on side 1: pads on C2
  EXPECT_EQ(colours["S_C3"], s[2]);
  EXPECT_EQ(colours["S_P1"], s[2]);  // SMD on side 1: pads on C1
  EXPECT_EQ(colours["S_P3"], s[4]);
  EXPECT_EQ(colours["S_R1"], s[3]);
  EXPECT_EQ(colours["S_R2"], s[5]);
  EXPECT_EQ(colours["S_B1"], s[3]);
  EXPECT_EQ(colours["S_K2"], s[4]);
  EXPECT_EQ(colours["S_I1"], s[6]);
  EXPECT_EQ(colours["P_BK1"], s[0]);
  EXPECT_EQ(colours["PaintBox2"], s[5]);
}

}  // namespace
}  // namespace tf::app::test
