// The print dialog and its small dialogs, alone and through the window's Print command.
#include <QCheckBox>
#include <QGroupBox>
#include <QClipboard>
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <fstream>

#include "app/dialogs/calibration_dialog.h"
#include "app/dialogs/print_dialog.h"
#include "app/dialogs/print_options_dialog.h"
#include "app/dialogs/print_preview.h"
#include "app/printer_info.h"
#include "app_fixture.h"

namespace tf::app::test {
namespace {

// Fills the shared test board: a 50 x 30 mm outline (100 units per mm) with one round pad on C1 at
// 10 mm right and 10 mm down. Both the dialog tests and the Print command test use it, so they
// print the same content.
void PadBoard(TPlatine& b) {
  b.SizeX = 5000;
  b.SizeY = 3000;
  b.Objects.push_back(NewPad({1000, -1000}, kC1, kShapeRound, 150, 50));
}

// Qt sends mouse moves with NoButton as the triggering button, while press and release name the
// left button. `buttons` is the held state afterwards, which is why a release passes NoButton.
void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Each test starts with English written and selected, a fresh default printer and the pad board.
// `Dialog()` builds a print dialog over that board, keeping its custom colours in COLORS.DAT under
// the test directory.
class PrintDialogs : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteLanguage(1);
    SetLanguageIndex(kLangEn);
    printer = NewDefaultPrinter();
    PadBoard(board);
  }
  std::unique_ptr<TPrint_Dlg> Dialog() {
    auto d = std::make_unique<TPrint_Dlg>(kLangEn, printer.get(), Path("COLORS.DAT"), false);
    d->SetBoard(&board, {}, "board.tfl [Board 1]");
    return d;
  }
  std::unique_ptr<QPrinter> printer;
  TPlatine board;
};

// At 1:1 the board sits at offset (-100, 100). Free scale with the scroll bar at 40 gives 200%,
// and the offset shrinks with the divisor so the same board point stays put: -100 x 0.5 = -50.
TEST_F(PrintDialogs, CaptionsAndScaleKeepTheOffsetProportional) {
  auto d = Dialog();
  EXPECT_EQ(d->windowTitle(), PrinterName(*printer));
  const std::pair<const char*, const char*> captions[] = {{"CB_K1", "C1"},
                                                          {"CB_U", "O"},
                                                          {"CB_Loetstop1", "Soldermask 1"},
                                                          {"CB_Bohrplan1", "Drillings"},
                                                          {"Spiegeln", "Mirror"},
                                                          {"Passkreuze", "Targets"},
                                                          {"Rahmen", "Board outline"},
                                                          {"CB_Vorlage", "Scanned copy"},
                                                          {"CB_Negativ", "Invert"},
                                                          {"CB_Gitter", "Grid"},
                                                          {"CB_Infozeile", "Info line"},
                                                          {"S_Frei", "Scale:"},
                                                          {"B_Zentrieren", "Centre"},
                                                          {"B_Clipboard", "Clipboard"},
                                                          {"B_Korrektur", "&Calibrate..."},
                                                          {"B_Kacheln", "&Tile..."},
                                                          {"B_Optionen", "Options..."},
                                                          {"B_Drucken", "&Print"},
                                                          {"B_Abbrechen", "&Cancel"}};
  for (auto [name, text] : captions) EXPECT_EQ(Find<QAbstractButton>(d.get(), name)->text(), text) << name;
  EXPECT_TRUE(Find<QRadioButton>(d.get(), "S_1zu1")->isChecked());
  EXPECT_EQ(Find<QLabel>(d.get(), "L_Scale")->text(), "100%");

  Find<QRadioButton>(d.get(), "S_Frei")->click();
  Find<QScrollBar>(d.get(), "S_Wert")->setValue(40);
  EXPECT_EQ(Find<QLabel>(d.get(), "L_Scale")->text(), "200%");
  EXPECT_DOUBLE_EQ(d->Options().offsetX, -50);
  EXPECT_DOUBLE_EQ(d->Options().offsetY, 50);
  EXPECT_DOUBLE_EQ(PrintDivisor(d->Options()), 0.5);

  // CB_B1 starts ticked, so one click leaves side S1 out of the print. Mirroring is an independent
  // option.
  Find<QCheckBox>(d.get(), "CB_B1")->click();
  Find<QCheckBox>(d.get(), "Spiegeln")->click();
  EXPECT_FALSE(d->Options().Printed(kS1));
  EXPECT_TRUE(d->Options().mirror);
}

TEST_F(PrintDialogs, DraggingAndCentringMoveTheBoard) {
  auto d = Dialog();
  d->show();
  auto* preview = Find<TPrintPreview>(d.get(), "PB_Vorschau");
  // The drag is measured against the sheet's printable area inside the preview, so that area must
  // be visible and wide enough to move across.
  const QRectF area = preview->PrintableRect();
  ASSERT_GT(area.width(), 50);
  const QPointF from = area.center();
  SendMouse(preview, QEvent::MouseButtonPress, from, Qt::LeftButton);
  SendMouse(preview, QEvent::MouseMove, from + QPointF(40, 20), Qt::LeftButton);
  SendMouse(preview, QEvent::MouseButtonRelease, from + QPointF(40, 20), Qt::NoButton);
  // Converts preview pixels to board units: printable millimetres x 100 over the area's pixel
  // width. For example, a 200 mm area drawn 400 px wide gives 50 units per pixel, so 40 px right
  // moves offsetX from -100 to -2100.
  const double perPixel = SheetOf(*printer).printableMm.width() * 100 / area.width();
  EXPECT_NEAR(d->Options().offsetX, -100 - 40 * perPixel, 1e-6);
  EXPECT_NEAR(d->Options().offsetY, 100 + 20 * perPixel, 1e-6);
  // A move with no button held must leave the offset where the drag released it.
  SendMouse(preview, QEvent::MouseMove, from, Qt::NoButton);
  EXPECT_NEAR(d->Options().offsetX, -100 - 40 * perPixel, 1e-6)
      << "moving without the button only moves the ruler marks";

  // The expected centring runs `CentreOn` over the content rectangle with default options, so the
  // dialog must centre what is printed, not just the board outline.
  Find<QPushButton>(d.get(), "B_Zentrieren")->click();
  PrintOptions expected;
  CentreOn(expected, *PrintContentRect(board.Objects, expected, board.SizeX, board.SizeY), board.SizeX, board.SizeY,
           SheetOf(*printer).printableMm.width(), SheetOf(*printer).printableMm.height());
  EXPECT_DOUBLE_EQ(d->Options().offsetX, expected.offsetX);
  EXPECT_DOUBLE_EQ(d->Options().offsetY, expected.offsetY);
}

TEST_F(PrintDialogs, CalibrationRefusesFactorsOutOfRangeInEveryLanguage) {
  struct Case {
    int language;
    const char* text;
  };
  // Each language has its own refusal text; the text expected for each language index is exactly
  // the one in this table.
  const Case cases[] = {{kLangZh, "Die Korrekturfaktoren müssen\nzwischen 0.8...1.2 liegen."},
                        {kLangEn, "Please enter values from 0.8 to 1.2"},
                        {kLangFr, "Entrez s´il vous plait des valeurs comprises entre 0.8 et 1.2"}};
  for (const Case& c : cases) {
    TKorrekturDlg d(c.language);
    d.show();
    auto* x = Find<QLineEdit>(&d, "E_X");
    auto* y = Find<QLineEdit>(&d, "E_Y");
    // The factor fields open at 1 with five decimals.
    EXPECT_EQ(x->text(), "1.00000");
    // Values above 1.2 or below 0.8, text that is no number, and an empty field each raise exactly
    // one message, and the dialog stays open.
    for (const char* bad : {"1.21", "0.79", "abc", ""}) {
      shown.clear();
      x->setText(bad);
      d.accept();
      ASSERT_EQ(shown.size(), 1u) << bad;
      EXPECT_EQ(shown[0].caption, "Traceforge");
      EXPECT_EQ(shown[0].text, QString::fromUtf8(c.text));
      EXPECT_TRUE(d.isVisible()) << "stays open on " << bad;
    }
    // Both bounds are inclusive: 1.2 and 0.8 close the dialog with no message and come back as the
    // factors.
    x->setText("1.2");
    y->setText("0.8");
    shown.clear();
    d.accept();
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(d.isVisible());
    EXPECT_DOUBLE_EQ(d.FactorX(), 1.2);
    EXPECT_DOUBLE_EQ(d.FactorY(), 0.8);
  }
}

TEST_F(PrintDialogs, OptionsTileColourAndClipboard) {
  auto d = Dialog();
  d->show();
  AnswerDialogs({[](QDialog* o) {
    // Unticking CB_SMD clears maskSmd and disables the SMD field at once, before the dialog
    // closes.
    Find<QCheckBox>(o, "CB_SMD")->click();
    EXPECT_FALSE(Find<QWidget>(o, "SE_SMD")->isEnabled());
    Find<TVurSpinEdit>(o, "SE_LA")->SetValue(0.456);
    Find<TVurSpinEdit>(o, "SE_BP_Height")->SetValue(1.5);
    return true;
  }});
  Find<QPushButton>(d.get(), "B_Optionen")->click();
  EXPECT_FALSE(d->Options().maskSmd);
  // Millimetre fields are stored in hundredths, rounded: 0.456 becomes 46, and 1.5 becomes 150.
  EXPECT_EQ(d->Options().saved.LS_LA, 46);
  EXPECT_EQ(d->Options().saved.BP_Height, 150);

  AnswerDialogs({[](QDialog* t) {
    EXPECT_EQ(t->findChild<QGroupBox*>("GB_Anzahl")->title(), "Number of tiles");
    EXPECT_EQ(t->findChild<QGroupBox*>("GB_Abstand")->title(), "Distance between tiles");
    Find<QSpinBox>(t, "SE_X")->setValue(3);
    Find<TVurSpinEdit>(t, "SE_Abstand")->SetValue(5);
    return true;
  }});
  Find<QPushButton>(d.get(), "B_Kacheln")->click();
  // Only the X count is set, so tilesY keeps its default of 1.
  EXPECT_EQ(d->Options().tilesX, 3);
  EXPECT_EQ(d->Options().tilesY, 1);
  EXPECT_DOUBLE_EQ(d->Options().spacingMm, 5);

  AnswerDialogs({[](QDialog* c) {
    static_cast<QColorDialog*>(c)->setCurrentColor(QColor(10, 20, 30));
    return true;
  }});
  Find<QPushButton>(d.get(), "P_K2")->click();
  // The chosen colour is stored byte-swapped as BGR. Picking it also writes the custom colours
  // file.
  EXPECT_EQ(d->Options().saved.K2, int32_t(Bgr(10, 20, 30)));
  EXPECT_TRUE(QFileInfo::exists(Path("COLORS.DAT"))) << "custom colours kept for the next run";

  shown.clear();
  Find<QPushButton>(d.get(), "B_Clipboard")->click();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "The bitmap of the preview has been copied to the clipboard.");
  const QImage copied = QApplication::clipboard()->image();
  // The copied bitmap is the board at 300 dpi: 50 mm / 25.4 x 300 = 590.55, rounded to 591, and 30
  // mm gives 354.33, rounded to 354.
  EXPECT_EQ(copied.size(), QSize(591, 354)) << "50 x 30 mm at 300 dpi";
}

// Through the window: Ctrl+P's command, the dialog, and a PDF when the system has no printer.
TEST_F(PrintDialogs, PrintCommandWritesThePdfAndSavesTheSettings) {
  // This test only runs when the default printer is the PDF fallback, because only then does Print
  // write a file.
  if (!IsPdfPrinter(*printer)) GTEST_SKIP() << "a system printer is installed; the PDF path is not taken";
  auto w = Start();
  TPlatine b;
  PadBoard(b);
  w->Projekt().working.SizeX = b.SizeX;
  w->Projekt().working.SizeY = b.SizeY;
  // The pad board's objects are moved into the window's shown board, so `b` no longer holds them.
  w->Projekt().Objects() = std::move(b.Objects);
  // The queued path answers the PDF file-name dialog.
  files.push_back(Path("board.pdf"));
  QString title;
  AnswerDialogs({[&](QDialog* d) {
    title = d->windowTitle();
    EXPECT_EQ(d->objectName(), "TPrint_Dlg");
    Find<QCheckBox>(d, "CB_Gitter")->click();
    return true;
  }});
  w->RunCommand("Print");
  EXPECT_EQ(title, "PDF file");
  std::ifstream pdf(Path("board.pdf").toStdString(), std::ios::binary);
  std::string head(5, '\0');
  // A PDF file starts with the five bytes "%PDF-".
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // The settings file is written through the window's own IniFile; read it back from disk.
  std::ifstream settings(Path(QString::fromStdString(kSettingsFileName)).toStdString());
  const std::string text((std::istreambuf_iterator<char>(settings)), {});
  // The grid click in the dialog must reach disk as Gitter=0 under the [Drucken] section.
  EXPECT_NE(text.find("[Drucken]"), std::string::npos);
  EXPECT_NE(text.find("Gitter=0"), std::string::npos);

  QString setup;
  AnswerDialogs({[&](QDialog* d) {
    setup = d->metaObject()->className();
    // Returning false declines the platform's printer setup dialog, so no printer setting changes;
    // only its class name is recorded.
    return false;
  }});
  w->RunCommand("PrinterSetup");
  EXPECT_EQ(setup, "QPrintDialog") << "the platform's printer dialog";
}

}  // namespace
}  // namespace tf::app::test
