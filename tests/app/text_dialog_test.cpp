// The text dialogs: their controls filled from the values and read back, their ranges, the
// height limit on leaving the height field, their captions in the three languages, and OK/Cancel.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include "app/app_fixture.h"
#include "app/dialogs/legacy_text_dialog.h"
#include "app/dialogs/text_dialog.h"

namespace tf::app::test {
namespace {

// Looks up a named child widget. A missing one is recorded as a test failure carrying its name,
// and the pointer is returned anyway.
template <typename W>
W* Child(QWidget& d, const char* name) {
  W* w = d.findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Types into a length field and leaves it, as the user does.
void TypeAndLeave(TVurSpinEdit* e, const QString& text) {
  // setText alone does not commit the field. A FocusOut sent to the inner edit runs the field's
  // leave handling, which parses the text and applies the limits that the range tests check.
  e->Edit()->setText(text);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(e->Edit(), &out);
}

// Answers the next modal dialog: `act` runs on it once it is shown.
void WhenModal(std::function<void(QDialog&)> act) {
  // A zero-delay timer fires only once an event loop runs, which happens inside the dialog's exec.
  // At that moment the active modal widget is the dialog. A failed ASSERT here returns only from
  // this lambda.
  QTimer::singleShot(0, [act] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    act(*d);
  });
}

void Click(QDialog& d, const char* button) { Child<QPushButton>(d, button)->click(); }

class TextDialog : public ::testing::Test {
 protected:
  // A QApplication has to exist before any dialog widget can be built.
  void SetUp() override { EnsureApp(); }
};

TEST_F(TextDialog, ShowsTheValuesAndReturnsWhatTheControlsHold) {
  // The second argument turns the height limit off; the height-limit test below shows what it does
  // when on.
  TLinienText_Dlg d(kLangEn, false);
  TextDialogValues v;
  v.text = "R12";
  v.heightMm = 2.5;
  v.weight = kWeightThick;
  v.style = kStyleNarrow;
  v.angle = 135;
  v.mirrorH = true;
  v.autoNumber = true;
  v.numberStart = 42;
  d.SetValues(v);
  EXPECT_EQ(Child<QLineEdit>(d, "E_Text")->text(), "R12");
  EXPECT_EQ(Child<TVurSpinEdit>(d, "SE_Hoehe")->Text(), "2.5");
  EXPECT_TRUE(Child<QRadioButton>(d, "RB_Dick")->isChecked());
  EXPECT_TRUE(Child<QRadioButton>(d, "RB_Stil_Eng")->isChecked());
  EXPECT_EQ(Child<QSpinBox>(d, "SE_Winkel")->value(), 135);
  EXPECT_TRUE(Child<QCheckBox>(d, "CB_Horz")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(d, "CB_Vert")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>(d, "CB_WillsteZahl")->isChecked());
  EXPECT_EQ(Child<QSpinBox>(d, "SE_Start")->value(), 42);

  Child<QLineEdit>(d, "E_Text")->setText("C");
  // The height is typed with a decimal comma and committed by leaving the field, not set directly.
  TypeAndLeave(Child<TVurSpinEdit>(d, "SE_Hoehe"), "1,2");
  Child<QRadioButton>(d, "RB_Duenn")->setChecked(true);
  Child<QRadioButton>(d, "RB_Stil_Weit")->setChecked(true);
  // The angle buttons write their angle into SE_Winkel, so pressing B_W270 reads back as 270.
  Child<QPushButton>(d, "B_W270")->click();
  Child<QCheckBox>(d, "CB_Horz")->setChecked(false);
  Child<QCheckBox>(d, "CB_Vert")->setChecked(true);
  Child<QCheckBox>(d, "CB_WillsteZahl")->setChecked(false);
  Child<QSpinBox>(d, "SE_Start")->setValue(7);
  const TextDialogValues r = d.Values();
  EXPECT_EQ(r.text, "C");
  EXPECT_DOUBLE_EQ(r.heightMm, 1.2) << "a decimal comma is read as a point";
  EXPECT_EQ(r.weight, kWeightThin);
  EXPECT_EQ(r.style, kStyleWide);
  EXPECT_EQ(r.angle, 270);
  EXPECT_FALSE(r.mirrorH);
  EXPECT_TRUE(r.mirrorV);
  EXPECT_FALSE(r.autoNumber);
  EXPECT_EQ(r.numberStart, 7);

  // Defaults of a new dialog.
  const TextDialogValues fresh = TLinienText_Dlg(kLangEn, false).Values();
  EXPECT_DOUBLE_EQ(fresh.heightMm, 5.0);
  EXPECT_EQ(fresh.weight, kWeightNormal);
  EXPECT_EQ(fresh.style, kStyleNormal);
}

TEST_F(TextDialog, ControlsKeepTheirRanges) {
  TLinienText_Dlg d(kLangEn, false);
  auto* text = Child<QLineEdit>(d, "E_Text");
  // Sixty characters are cut to the 50 that the text field holds.
  text->setText(QString(60, 'A'));
  EXPECT_EQ(d.Values().text.size(), 50u);
  auto* height = Child<TVurSpinEdit>(d, "SE_Hoehe");
  struct Case {
    const char* typed;
    double mm;
  };
  // Leaving the field clamps the height into 0.1 to 50 mm. Typing 70 gives 50, typing 0 or 0.05
  // gives 0.1, and 12.3 is kept as it is.
  for (const Case& c : {Case{"70", 50.0}, Case{"0", 0.1}, Case{"0.05", 0.1}, Case{"12.3", 12.3}}) {
    TypeAndLeave(height, c.typed);
    EXPECT_DOUBLE_EQ(d.Values().heightMm, c.mm) << c.typed;
  }
  auto* angle = Child<QSpinBox>(d, "SE_Winkel");
  EXPECT_EQ(angle->minimum(), 0);
  EXPECT_EQ(angle->maximum(), 359);
  auto* start = Child<QSpinBox>(d, "SE_Start");
  EXPECT_EQ(start->minimum(), 0);
  EXPECT_EQ(start->maximum(), 9999);
  for (auto [button, tag] : {std::pair{"B_W0", 0}, std::pair{"B_W90", 90}, std::pair{"B_W180", 180}}) {
    Child<QPushButton>(d, button)->click();
    EXPECT_EQ(d.Values().angle, tag) << button;
  }
  // Values out of range from a damaged text are brought into range when shown.
  TextDialogValues bad;
  bad.heightMm = 80;
  bad.angle = 400;
  bad.numberStart = 12345;
  // SetValues clamps as well: a height of 80 becomes 50, an angle of 400 becomes 359 and a start
  // number of 12345 becomes 9999.
  d.SetValues(bad);
  EXPECT_DOUBLE_EQ(d.Values().heightMm, 50.0);
  EXPECT_EQ(d.Values().angle, 359);
  EXPECT_EQ(d.Values().numberStart, 9999);
}

TEST_F(TextDialog, LeavingTheHeightRaisesItToTheWeightsMinimumOnlyWithTheLimitOn) {
  struct Case {
    bool limit;
    const char* weight;
    const char* typed;
    double mm;
  };
  // With the limit on, the smallest height depends on the weight: 2.5 mm for thin, 1.5 mm for
  // normal and 1.0 mm for thick. So 1.2 becomes 2.5 or 1.5, 0.5 on thick becomes 1.0, and 3 stays
  // 3. With the limit off, 1.2 on thin is kept.
  const Case cases[] = {
      {true, "RB_Duenn", "1.2", 2.5},  {false, "RB_Duenn", "1.2", 1.2}, {true, "RB_Normal", "1.2", 1.5},
      {true, "RB_Dick", "0.5", 1.0},   {true, "RB_Dick", "3", 3.0},
  };
  for (const Case& c : cases) {
    TLinienText_Dlg d(kLangEn, c.limit);
    Child<QRadioButton>(d, c.weight)->setChecked(true);
    TypeAndLeave(Child<TVurSpinEdit>(d, "SE_Hoehe"), c.typed);
    EXPECT_DOUBLE_EQ(d.Values().heightMm, c.mm) << c.limit << c.weight << c.typed;
  }
}

TEST_F(TextDialog, CaptionsInEachLanguage) {
  struct Case {
    int language;
    const char* title;
    const char* thin;
    const char* addNumber;
    const char* startAt;
    const char* cancel;
  };
  // The expected captions are UTF-8 literals and are compared through fromUtf8, so the Chinese and
  // accented French text matches.
  const Case cases[] = {
      {kLangZh, "文本属性", "细体", "文本尾部追加编号", "起始编号:", "取消"},
      {kLangEn, "Text", "&Thin", "Add number", "Start at:", "&Cancel"},
      {kLangFr, "Texte", "&Clair", "Ajouter numéro", "Démarrer à:", "&Annuler"},
  };
  for (const Case& c : cases) {
    TLinienText_Dlg d(c.language, false);
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(Child<QRadioButton>(d, "RB_Duenn")->text(), QString::fromUtf8(c.thin));
    EXPECT_EQ(Child<QCheckBox>(d, "CB_WillsteZahl")->text(), QString::fromUtf8(c.addNumber));
    EXPECT_EQ(Child<QLabel>(d, "L_Start")->text(), QString::fromUtf8(c.startAt));
    EXPECT_EQ(Child<QPushButton>(d, "B_Abbrechen")->text(), QString::fromUtf8(c.cancel));
  }
  // In French, the group box and the height label are translated as well, not only the captions in
  // the table.
  TLinienText_Dlg fr(kLangFr, false);
  EXPECT_EQ(Child<QGroupBox>(fr, "GB_Linienbreite")->title(), "Epaisseur");
  EXPECT_EQ(Child<QLabel>(fr, "L_Hoehe")->text(), "Hauteur (mm)");
}

TEST_F(TextDialog, RunReturnsTheValuesOnOkAndLeavesThemOnCancel) {
  TextDialogValues v;
  v.text = "old";
  // The handler is queued before RunTextDialog, because that call blocks in the dialog's exec
  // until OK or Cancel is pressed.
  WhenModal([](QDialog& d) {
    EXPECT_EQ(d.focusWidget(), Child<QLineEdit>(d, "E_Text"));
    EXPECT_EQ(Child<QLineEdit>(d, "E_Text")->selectedText(), "old") << "the text is selected for typing over";
    Child<QLineEdit>(d, "E_Text")->setText("new");
    Click(d, "B_OK");
  });
  // OK makes RunTextDialog return true and writes the edited text back into v.
  EXPECT_TRUE(RunTextDialog(nullptr, v, kLangEn, false));
  EXPECT_EQ(v.text, "new");

  WhenModal([](QDialog& d) {
    Child<QLineEdit>(d, "E_Text")->setText("dropped");
    Click(d, "B_Abbrechen");
  });
  // Cancel makes it return false, and v keeps "new" rather than "dropped".
  EXPECT_FALSE(RunTextDialog(nullptr, v, kLangEn, false));
  EXPECT_EQ(v.text, "new");
}

TEST_F(TextDialog, LegacyDialogFillsAndReturnsItsValues) {
  // The fields are given in the order text, height in mm, angle.
  LegacyTextDialogValues v{"IC1", 3.5, 180};
  WhenModal([](QDialog& d) {
    EXPECT_EQ(d.objectName(), "TTXT_Dlg");
    auto* text = Child<QLineEdit>(d, "Edit1");
    EXPECT_EQ(text->text(), "IC1");
    EXPECT_EQ(text->maxLength(), 15);
    EXPECT_TRUE(Child<QRadioButton>(d, "RB_W180")->isChecked());
    auto* height = Child<TVurSpinEdit>(d, "SE_Hoehe");
    EXPECT_EQ(height->Text(), "3.5");
    // The legacy height field keeps between 1.0 and 99.9 mm on leaving it and shows one decimal.
    TypeAndLeave(height, "0.2");
    EXPECT_EQ(height->Text(), "1.0") << "at least 1 mm";
    TypeAndLeave(height, "120");
    EXPECT_EQ(height->Text(), "99.9");
    text->setText("IC2");
    Child<QRadioButton>(d, "RB_W90")->setChecked(true);
    Click(d, "B_OK");
  });
  EXPECT_TRUE(RunLegacyTextDialog(nullptr, v, kLangFr));
  EXPECT_EQ(v.text, "IC2");
  EXPECT_DOUBLE_EQ(v.heightMm, 99.9);
  EXPECT_EQ(v.angle, 90);

  // The French cancel caption in the legacy dialog is "&Effacer", unlike the new dialog's
  // "&Annuler".
  for (auto [language, cancel, height] : {std::tuple{kLangEn, "&Cancel", "Height [mm]"},
                                          std::tuple{kLangFr, "&Effacer", "Hauteur [mm]"}}) {
    TTXT_Dlg d(language);
    EXPECT_EQ(Child<QPushButton>(d, "B_Abbrechen")->text(), cancel);
    EXPECT_EQ(Child<QLabel>(d, "L_Hoehe")->text(), height);
  }
}

}  // namespace
}  // namespace tf::app::test
