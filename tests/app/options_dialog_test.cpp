// The options dialog: OK applies every page at once and a restart reads it back; Cancel applies
// nothing and takes back the colours shown meanwhile; the scheme save question; hotkey clashes.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include "app/dialogs/options_dialog.h"
#include "app_fixture.h"
#include "files/settings.h"
#include "files/settings_companion.h"

namespace tf::app::test {
namespace {

// Answers the options dialog (and a colour dialog it opens from `fill`) once shown.
void WithOptionsDialog(std::function<void(TOptionsDlg*)> fill, bool ok) {
  // Queued with a zero delay so it runs inside the modal dialog's event loop; only then is the
  // dialog the active modal widget. The ASSERT returns from this lambda only.
  QTimer::singleShot(0, [fill, ok] {
    auto* d = qobject_cast<TOptionsDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    fill(d);
    ok ? d->accept() : d->reject();
  });
}

// Picks `colour` in the colour dialog that the next swatch click opens.
void ChooseColour(QColor colour) {
  // Must be queued before the swatch click, because that click blocks in the colour dialog's own
  // modal loop until this answer accepts it.
  QTimer::singleShot(0, [colour] {
    auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->setCurrentColor(colour);
    d->accept();
  });
}

class OptionsDialog : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    WriteLanguage(1);
    SetLanguageIndex(kLangEn);
  }
};

TEST_F(OptionsDialog, OkAppliesEveryPageAndRestartReadsItBack) {
  // The folder is typed without a trailing slash below, but the stored Gerber folder carries one.
  const QString gerberFolder = Path("gerber") + "/";
  QDir(dir.path()).mkdir("gerber");
  {
    auto w = Start();
    WithOptionsDialog(
        [&](TOptionsDlg* d) {
          // Index 1 of the unit box is mil, as shown by `MIL` and the unit button's "mil".
          Find<QComboBox>(d, "CB_Einheit")->setCurrentIndex(1);
          Find<QComboBox>(d, "CB_Bohrung")->setCurrentIndex(1);
          Find<QCheckBox>(d, "CB_CAM_Nullpunkt")->setChecked(true);
          Find<QCheckBox>(d, "CB_Fadenkreuz")->setChecked(false);
          Find<QCheckBox>(d, "CB_Zoomfenster")->setChecked(false);
          Find<QLineEdit>(d, "Edit2")->setText(Path("gerber"));
          // The spin box counts one more than the stored value: 1 here gives `Undo == 0` and
          // `undoLimit == 0`.
          Find<QSpinBox>(d, "SE_Undo")->setValue(1);
          Find<QSpinBox>(d, "SE_CUWidth")->setValue(70);
          auto* keys = Find<QTableWidget>(d, "LB_Hotkeys");
          // Table row 2 is hotkey entry 1: after this, `Hotkeys[1]` is 'Q' and Q selects tool mode
          // 1.
          keys->setCurrentCell(2, 0);  // the track tool
          Find<QToolButton>(d, "SB_Hotkey")->menu()->findChild<QAction*>("Key_Q")->trigger();
        },
        true);
    w->RunCommand("GeneralSettings");
    EXPECT_TRUE(w->Settings().options.MIL);
    EXPECT_EQ(Find<QToolButton>(w.get(), "SB_Einheit")->text(), "mil");
    EXPECT_EQ(w->Projekt().undoLimit, 0) << "one undo step";
    EXPECT_TRUE(w->HandleShortcutKey('Q', Qt::NoModifier));
    EXPECT_EQ(w->ToolMode(), 1) << "Q now chooses the track tool";
    // Closing writes the settings; the second `Start` below has only that file to read them back
    // from.
    ASSERT_TRUE(w->close());
  }
  auto w = Start();
  const OptionSettings& o = w->Settings().options;
  EXPECT_TRUE(o.MIL);
  EXPECT_TRUE(o.BohrungenWeiss);
  EXPECT_TRUE(o.CAM_Nullpunkt);
  EXPECT_FALSE(o.Fadenkreuz);
  EXPECT_FALSE(o.PlatinenZoom);
  EXPECT_EQ(o.Undo, 0);
  EXPECT_EQ(o.Imax_CU, 70);
  EXPECT_EQ(o.Hotkeys[1], 'Q');
  EXPECT_EQ(w->Settings().folders.Gerber, gerberFolder.toStdString());
}

// The language chosen in the dialog holds from the next start on, over the language file; an
// untouched field chooses nothing. Without a file and without a choice the system locale decides.
TEST_F(OptionsDialog, LanguageTakesEffectAtTheNextStart) {
  {
    auto w = Start();
    // Index 1 comes from the language file, and accepting without touching the box leaves
    // `Sprache` at -1.
    WithOptionsDialog([](TOptionsDlg* d) { EXPECT_EQ(Find<QComboBox>(d, "CB_Sprache")->currentIndex(), 1); }, true);
    w->RunCommand("GeneralSettings");
    EXPECT_EQ(w->Settings().options.Sprache, -1) << "nothing was picked";
    // Index 2 is stored as the choice for later starts; the running window keeps English.
    WithOptionsDialog([](TOptionsDlg* d) { Find<QComboBox>(d, "CB_Sprache")->setCurrentIndex(2); }, true);
    w->RunCommand("GeneralSettings");
    EXPECT_EQ(LanguageIndex(), kLangEn) << "this run keeps its language";
    ASSERT_TRUE(w->close());
  }
  {
    auto w = Start();
    // The stored choice wins over the language file, which still says English.
    EXPECT_EQ(LanguageIndex(), kLangFr) << "French although the language file says English";
    WithOptionsDialog([](TOptionsDlg* d) { EXPECT_EQ(Find<QComboBox>(d, "CB_Sprache")->currentIndex(), 2); }, true);
    w->RunCommand("GeneralSettings");
    EXPECT_EQ(w->Settings().options.Sprache, 2) << "the choice stays";
  }
  // With both the language file and the settings holding the choice removed, only the system
  // locale is left to decide.
  QFile::remove(Path("SPRACHE.INI"));
  QFile::remove(Path("TFORGE50.INI"));
  auto w = Start();
  EXPECT_EQ(LanguageIndex(), LanguageOfLocale(QLocale::system().name().toStdString()))
      << "no language file: the system's language, not Chinese";
}

TEST_F(OptionsDialog, CancelAppliesNothingAndTakesBackLiveColours) {
  auto w = Start();
  // Copies taken before the dialog so Cancel can be checked against every option and the whole
  // colour table.
  const OptionSettings before = w->Settings().options;
  const ColorSchemes schemes = w->Schemes();
  WithOptionsDialog(
      [&](TOptionsDlg* d) {
        Find<QComboBox>(d, "CB_Einheit")->setCurrentIndex(1);
        Find<QSpinBox>(d, "SE_Undo")->setValue(3);
        Find<QComboBox>(d, "CB_Farben")->setCurrentIndex(1);
        EXPECT_EQ(w->Schemes().current, 1) << "the chosen scheme shows at once";
        ChooseColour(QColor(1, 2, 3));
        // BK is colour entry 0; the queued answer above picks (1, 2, 3) for it.
        Find<QToolButton>(d, "BK")->click();
        EXPECT_EQ(w->Schemes().Current()[0], Bgr(1, 2, 3)) << "a swatch shows at once";
      },
      false);
  w->RunCommand("GeneralSettings");
  // Cancel leaves every option as before although unit and undo were changed on screen.
  EXPECT_EQ(w->Settings().options, before);
  EXPECT_EQ(w->Schemes().current, schemes.current);
  EXPECT_EQ(w->Schemes().Current(), schemes.Current());
  EXPECT_TRUE(shown.empty()) << "no question: the edited scheme was not left";
}

TEST_F(OptionsDialog, StandardSchemeIsFixedAndLeavingAnEditedSchemeAsksToSave) {
  auto w = Start();
  answers = {QMessageBox::Yes};
  WithOptionsDialog(
      [&](TOptionsDlg* d) {
        // Scheme 0 is the standard one: its swatches and the default button are disabled.
        EXPECT_FALSE(Find<QToolButton>(d, "K1")->isEnabled());
        EXPECT_FALSE(Find<QWidget>(d, "B_Default")->isEnabled());
        auto* scheme = Find<QComboBox>(d, "CB_Farben");
        scheme->setCurrentIndex(1);
        EXPECT_TRUE(Find<QToolButton>(d, "K1")->isEnabled());
        ChooseColour(QColor(10, 20, 30));
        Find<QToolButton>(d, "K1")->click();
        // With `answers` holding Yes, the edit of scheme 1 is stored at the moment of switching,
        // not at OK.
        scheme->setCurrentIndex(2);  // asks; Yes stores the edit as user scheme 1
        EXPECT_EQ(w->Schemes().current, 2);
        // Entry 2 of scheme 2 equals the default entry 2, so the K1 edit did not carry over.
        EXPECT_EQ(w->Schemes().Current()[2], DefaultColorScheme()[2]) << "scheme 2 shows its own colours";
      },
      false);
  w->RunCommand("GeneralSettings");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "You have changed the colors.\nSave changes?");
  EXPECT_EQ(shown[0].icon, QMessageBox::Question);
  // The dialog is rejected, yet user scheme 1 on disk holds the K1 colour at entry 2, because the
  // save came from the question, not from OK.
  EXPECT_EQ(LoadUserScheme(w->ConfigFolder().toStdString(), 1)[2], Bgr(10, 20, 30));
}

TEST_F(OptionsDialog, HotkeyInUseIsRefusedAndDirectoriesOpenTheirPage) {
  auto w = Start();
  int page = -1;
  WithOptionsDialog(
      [&](TOptionsDlg* d) {
        // Read as soon as the dialog opens, so the Directories command has already chosen the
        // folders page.
        page = d->findChild<QStackedWidget*>()->currentIndex();
        auto* keys = Find<QTableWidget>(d, "LB_Hotkeys");
        keys->setCurrentCell(0, 0);
        // Row 0 is the edit tool, whose Escape key cannot be reassigned.
        EXPECT_FALSE(Find<QToolButton>(d, "SB_Hotkey")->isEnabled()) << "Escape stays with the edit tool";
        keys->setCurrentCell(2, 0);  // track, "L"; the pad tool has "P"
        // P belongs to row 3, so the change is refused with a message and both rows keep their
        // keys.
        Find<QToolButton>(d, "SB_Hotkey")->menu()->findChild<QAction*>("Key_P")->trigger();
        EXPECT_EQ(keys->item(2, 1)->text(), "L");
        EXPECT_EQ(keys->item(3, 1)->text(), "P");
        Find<QToolButton>(d, "SB_Hotkey")->menu()->findChild<QAction*>("Key_E")->trigger();
        // E is accepted, since the edit tool's key is Escape and not the letter E; OK then stores
        // it as `Hotkeys[1]`.
        EXPECT_EQ(keys->item(2, 1)->text(), "E") << "Escape of the edit tool is no letter";
      },
      true);
  w->RunCommand("Directories");
  EXPECT_EQ(page, kPageFolders);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "The hotkey \"P\" is already in use.");
  EXPECT_EQ(w->Settings().options.Hotkeys[1], 'E');
}

}  // namespace
}  // namespace tf::app::test
