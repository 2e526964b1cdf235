/*
 * Checks the main window of the AppTest fixture from end to end. Every menu, pop-up and toolbar
 * entry from MenuTable and ToolbarTable must exist with a caption and a command, and captions
 * follow the language file written before Start. A file named on the command line or chosen
 * through Open is either loaded or refused, and a refusal leaves the open project as it was.
 * Further tests cover the save and close questions, the INI settings written at close and read at
 * the next Start, the recent files, auto-save backups, board commands, hotkeys and the
 * ground-plane button. The tests drive the window through the fixture's queues: answers gives the
 * replies to message boxes in order, files gives the results of file dialogs, and shown records
 * the message boxes. Each queue must be filled before the command that uses it, and shown must be
 * cleared when earlier messages should not count.
 */
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QRadioButton>

#include "app/app_fixture.h"
#include "model/undo.h"
#include "app/menu_table.h"
#include "files/layout_file.h"
#include "model/projekt.h"

namespace tf::app::test {
namespace {

class MainWindow : public AppTest {};

TEST_F(MainWindow, EveryMenuItemAndToolbarButtonExistsWithItsEnglishCaption) {
  WriteLanguage(1);
  auto w = Start();
  for (const MenuEntry& e : MenuTable()) {
    QAction* a = w->findChild<QAction*>(e.name);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a, w->Action(e.name));
    if (e.kind == EntryKind::Separator || QString(e.name).startsWith("History")) continue;
    const QString text = e.kind == EntryKind::Menu ? w->Menu(e.name)->title() : a->text();
    EXPECT_FALSE(text.isEmpty()) << e.name;
    // A caption starting with "Menu." is what a catalogue key looks like when no text was found
    // for it.
    EXPECT_FALSE(text.startsWith("Menu.")) << e.name << " has no catalogue text";
  }
  for (const ToolbarEntry& e : ToolbarTable()) {
    if (!e.name) continue;
    EXPECT_NE(w->findChild<QToolButton*>(e.name), nullptr) << e.name;
    EXPECT_FALSE(w->Action(e.name)->toolTip().isEmpty()) << e.name;
    EXPECT_FALSE(w->Action(e.name)->statusTip().isEmpty()) << e.name;
  }
  for (const char* popup : PopupNames()) EXPECT_NE(w->findChild<QMenu*>(popup), nullptr) << popup;
  const std::pair<const char*, const char*> captions[] = {
      {"Datei1", "&File"}, {"Platine1", "&Board"}, {"Funktionen1", "F&unctions"}, {"Optionen1", "&Options"}};
  for (auto [menu, caption] : captions) EXPECT_EQ(w->Menu(menu)->title(), caption);
  const std::pair<const char*, const char*> items[] = {
      {"Neu1", "&New..."},         {"Speichernals1", "S&ave as..."}, {"Makrospeichern1", "Save as &macro..."},
      {"Lschen1", "&Delete [Del]"}, {"Platinennachladen1", "&Import boards from file..."},
      {"Luftlinienentfernen1", "&Remove connections (rubberbands)"}, {"ZoomPlatine1", "Zoom &board"},
      {"BauteilAssistent1", "Footprint-Wizard..."}, {"Beenden1", "E&xit"}, {"K12", "C1"}, {"U2", "O"}};
  for (auto [item, caption] : items) EXPECT_EQ(w->Action(item)->text(), caption) << item;
  EXPECT_EQ(w->Action("TB_Transparent")->toolTip(), "Transparent");
  EXPECT_TRUE(w->Action("TB_Transparent")->isCheckable());
  // The L1 menu exists, but its entry is hidden.
  EXPECT_FALSE(w->Menu("L1")->menuAction()->isVisible());
  // The regions the other parts hang their work on.
  for (const char* name : {"ToolBar1", "PageScroller1", "ToolPanel", "Tool_ScrollBox", "Panel4", "HPanel", "VPanel",
                           "SB_Einheit", "ScrollBoxEx1", "PaintBox1", "K0_Image", "TabSet", "B_UmrisseEntfernen",
                           "P_Eigenschaften", "P_DRC", "P_Makro", "P_MakroVorschau", "P_MakroText", "SB_MakroSave",
                           "Statuszeile", "P_Koordinaten", "P_Layer", "L_Hilfetext", "SB_AutoMasse",
                           "SE_FreistanzOffset", "SB_Sperrflaeche", "SB_HideVorlage", "SB_NurVorlage", "Button2",
                           "SE_Breite", "SE_Aussen", "SE_Innen", "SE_SMDPad_X", "SE_SMDPad_Y", "SB_Raster",
                           "SH_Platine", "SB_LineContainer", "RB_K2", "SB_U"})
    EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
  // The tool column is 93 pixels wide, 109 when it needs a scroll bar.
  w->resize(1200, 1000);
  // Lets the layout apply the new size before the panel width is read.
  QApplication::processEvents();
  EXPECT_EQ(w->findChild<QWidget*>("ToolPanel")->width(), 93);
  w->resize(600, 400);
  QApplication::processEvents();
  EXPECT_EQ(w->findChild<QWidget*>("ToolPanel")->width(), 109);
}

// Every item of the menus, pop-ups and toolbar runs a command of its own: none is left without one.
TEST_F(MainWindow, EveryMenuItemAndToolbarButtonHasItsCommand) {
  auto w = Start();
  // These two act in the menu code itself: a switch and the drop-down of the align button.
  const QStringList inMenuCode = {"Transparent", "AlignMenu"};
  for (const MenuEntry& e : MenuTable()) {
    // Separators, entries without a command and the two handled in the menu code are skipped.
    if (e.kind == EntryKind::Item && e.command && !inMenuCode.contains(e.command)) {
      EXPECT_TRUE(w->HasCommand(e.command)) << e.name << " runs " << e.command;
    }
  }
  for (const ToolbarEntry& e : ToolbarTable()) {
    if (e.name && e.command && !inMenuCode.contains(e.command)) {
      EXPECT_TRUE(w->HasCommand(e.command)) << e.name << " runs " << e.command;
    }
  }
  // HasCommand must also be able to answer false, or the loops above would prove nothing.
  EXPECT_FALSE(w->HasCommand("NoSuchCommand"));
}

TEST_F(MainWindow, CaptionsFollowTheLanguageFile) {
  struct Case {
    int language;
    const char* file;
    const char* macro;
    const char* board;
    const char* undoHint;
  };
  // Language 2 is read as French and language 0 as Chinese; language 1, used elsewhere, gives
  // English.
  const Case cases[] = {
      {2, "&Fichier", "Sauvegarder comme &macro...", "Carte 1", "Annuler"},
      {0, "文件(&F)", "另存为元件(&M)...", "印刷板 1", "撤消"},
  };
  for (const Case& c : cases) {
    WriteLanguage(c.language);
    auto w = Start();
    EXPECT_EQ(w->Menu("Datei1")->title(), QString::fromUtf8(c.file));
    EXPECT_EQ(w->Action("Makrospeichern1")->text(), QString::fromUtf8(c.macro));
    EXPECT_EQ(w->Action("TB_Undo")->toolTip(), QString::fromUtf8(c.undoHint));
    EXPECT_EQ(w->findChild<QTabBar*>("TabSet")->tabText(0), QString::fromUtf8(c.board));
    // Each Start begins with a single board, named by the catalogue.
    EXPECT_EQ(w->Projekt().boards.size(), 1u);
  }
}

// A small two-board project written through the file module.
QString WriteProject(const QString& path, int boards) {
  // The first board shows the pad and the title; the number of extra boards is set by the boards
  // parameter.
  TProjekt p;
  AddBoard(p, "Main");
  for (int i = 1; i < boards; ++i) AddBoard(p, "Extra " + std::to_string(i));
  ShowBoard(p, 0);
  auto pad = NewPad({1000, -1000}, kC2, kShapeRound, 90, 30);
  p.Objects().push_back(std::move(pad));
  p.info.title = "Demo";
  EXPECT_TRUE(WriteLayout(p, path.toStdString(), false).ok);
  return path;
}

TEST_F(MainWindow, FileOnTheCommandLineOpensWithItsTabsAndTitle) {
  WriteLanguage(1);
  QDir().mkpath(Path("My Boards"));
  const QString file = WriteProject(Path("My Boards/two boards.tfl"), 2);
  // Unquoted, the path arrives as two parameters; they are joined by one blank.
  auto w = Start({Path("My"), "Boards/two boards.tfl"});
  EXPECT_TRUE(shown.empty()) << (shown.empty() ? "" : shown[0].text.toStdString());
  QTabBar* tabs = w->findChild<QTabBar*>("TabSet");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Main");
  EXPECT_EQ(tabs->tabText(1), "Extra 1");
  EXPECT_EQ(w->windowTitle(), "Traceforge 5.0 - [" + file + "]");
  EXPECT_EQ(w->Projekt().Objects().size(), 1u);
  EXPECT_EQ(w->Projekt().info.title, "Demo");
  // A project that has only been loaded is not marked as modified.
  EXPECT_FALSE(w->Projekt().modified);
  EXPECT_EQ(w->Settings().history.files[0], file.toStdString());
}

TEST_F(MainWindow, MissingCommandLineFileIsIgnoredSilently) {
  auto w = Start({Path("nothing.tfl")});
  EXPECT_TRUE(shown.empty());
  // Without a file, the title has no bracketed path.
  EXPECT_EQ(w->windowTitle(), "Traceforge 5.0");
  // The first board has its tab from the start, and nothing to undo yet.
  QTabBar* tabs = w->findChild<QTabBar*>("TabSet");
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_TRUE(tabs->isVisible());
  EXPECT_FALSE(w->Action("Undo")->isEnabled());
}

TEST_F(MainWindow, UnreadableFileIsReportedAndTheProjectKept) {
  WriteLanguage(1);
  QFile junk(Path("junk.tfl"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a layout at all");
  junk.close();
  auto w = Start();
  w->RunCommand("NewBoard");
  ASSERT_EQ(w->Projekt().boards.size(), 2u);
  shown.clear();
  files = {junk.fileName()};
  w->RunCommand("Open");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Open");
  EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(shown[0].text.endsWith("is not a Traceforge file.")) << shown[0].text.toStdString();
  EXPECT_EQ(w->Projekt().boards.size(), 2u);
  EXPECT_EQ(w->windowTitle(), "Traceforge 5.0");

  // A file that is not there: the Open command's own warning.
  shown.clear();
  files = {Path("gone.tfl")};
  w->RunCommand("Open");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "File not found!");
  EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
}

TEST_F(MainWindow, ADamagedFileLeavesTheOpenProjectAsItWas) {
  WriteLanguage(1);
  const QString good = WriteProject(Path("good.tfl"), 2);
  // A layout whose header is right but whose body breaks off.
  QFile in(good);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray bytes = in.readAll();
  QFile damaged(Path("damaged.tfl"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // Dropping the last 40 bytes keeps the header intact but cuts off the body.
  damaged.write(bytes.left(bytes.size() - 40));
  damaged.close();

  auto w = Start({good});
  w->Projekt().Objects().push_back(NewPad({3000, -3000}, kC2, kShapeRound, 90, 30));
  // The undo depth is recorded after the snapshot, so any undo entry added by the failed open
  // would change it.
  TakeSnapshot(w->Projekt());
  const size_t undo = w->Projekt().ShownBoard().undo.size();
  const QString title = w->windowTitle();
  shown.clear();
  answers = {QMessageBox::Yes};  // would save, if anyone asked
  files = {damaged.fileName()};
  w->RunCommand("Open");
  ASSERT_EQ(shown.size(), 1u) << "only the refusal, no save question";
  EXPECT_EQ(shown[0].icon, QMessageBox::Warning);
  EXPECT_EQ(w->Projekt().boards.size(), 2u);
  EXPECT_EQ(w->Projekt().Objects().size(), 2u);
  EXPECT_EQ(w->Projekt().ShownBoard().undo.size(), undo);
  // The unsaved change is still flagged, and the window keeps the good file's title and name.
  EXPECT_TRUE(w->Projekt().modified);
  EXPECT_EQ(w->windowTitle(), title);
  EXPECT_EQ(w->CurrentFileName(), good.toStdString());
}

TEST_F(MainWindow, FailedSaveIsReportedAndKeepsTheProjectModified) {
  WriteLanguage(1);
  auto w = Start();
  w->RunCommand("NewBoard");
  ASSERT_TRUE(w->Projekt().modified);
  shown.clear();
  files = {Path("no/such/folder/x.tfl")};
  // Save returns false when the file can not be written, so the caller can tell the project was
  // not stored.
  EXPECT_FALSE(w->Save());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].text.contains("can not be written")) << shown[0].text.toStdString();
  EXPECT_TRUE(w->Projekt().modified);
  EXPECT_TRUE(w->CurrentFileName().empty());
}

TEST_F(MainWindow, CloseQuestionWithAModifiedProject) {
  WriteLanguage(1);
  auto w = Start();
  w->RunCommand("NewBoard");  // two boards, modified
  shown.clear();
  answers = {QMessageBox::Cancel};
  // close returns false whenever the save question is cancelled or the save does not complete.
  EXPECT_FALSE(w->close());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Save changes?");
  EXPECT_EQ(shown[0].caption, "Traceforge");
  EXPECT_EQ(shown[0].icon, QMessageBox::Question);
  EXPECT_EQ(w->Projekt().boards.size(), 2u) << "cancel keeps the project";

  // Yes, then the save dialog is cancelled: the save did not complete, so the window stays.
  answers = {QMessageBox::Yes};
  files = {QString()};
  EXPECT_FALSE(w->close());
  EXPECT_EQ(w->Projekt().boards.size(), 2u);

  // Yes with a file: saved, then closed.
  answers = {QMessageBox::Yes};
  files = {Path("closing.tfl")};
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(QFile::exists(Path("closing.tfl")));
}

TEST_F(MainWindow, UnmodifiedProjectClosesWithoutQuestion) {
  auto w = Start();
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(shown.empty());
}

TEST_F(MainWindow, SettingsWrittenAtCloseAreReadAtTheNextStart) {
  WriteLanguage(1);
  {
    auto w = Start();
    w->showNormal();
    w->setGeometry(40, 50, 900, 700);
    QApplication::processEvents();
    w->AutoSaveTimer()->setInterval(120000);
    w->AutoSaveTimer()->stop();  // on by default: switched off, it stays off
    w->findChild<TVurSpinEdit*>("SE_Breite")->SetValue(0.35);
    w->Settings().options.Hotkeys[1] = '\0';
    // In the grid menu test 0.3 mm is stored as 300000, so this is a 2.54 mm step.
    w->RunCommand("GridStep", 2540000);
    ASSERT_TRUE(w->close());
  }
  IniFile ini(Path("TFORGE50.INI").toStdString());
  EXPECT_EQ(ini.ReadString("Optionen", "Hotkeys", ""), "Z_PSRFNTCAXMVO");
  // The 0.35 mm track width is stored in hundredths of a millimetre.
  EXPECT_EQ(ini.ReadInteger("Settings", "Track", 0), 35);
  auto w = Start();
  EXPECT_FALSE(w->AutoSaveTimer()->isActive());
  EXPECT_EQ(w->AutoSaveTimer()->interval(), 120000);
  EXPECT_DOUBLE_EQ(w->findChild<TVurSpinEdit*>("SE_Breite")->Value(), 0.35);
  EXPECT_FALSE(w->Settings().window.WindowMax);
  EXPECT_EQ(w->Settings().window.WindowW, 900);
  EXPECT_EQ(w->Settings().window.WindowH, 700);
  EXPECT_FALSE(w->HandleShortcutKey('L', Qt::NoModifier)) << "the track tool lost its key";
  EXPECT_TRUE(w->HandleShortcutKey('P', Qt::NoModifier));
  EXPECT_EQ(w->ToolMode(), 2);
}

TEST_F(MainWindow, MaximizedWindowStillStoresItsBounds) {
  {
    auto w = Start();
    w->showNormal();
    // The normal geometry is set first, so the stored width and height are those bounds and not
    // the maximized size.
    w->setGeometry(60, 70, 800, 500);
    QApplication::processEvents();
    w->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(w->close());
  }
  IniFile ini(Path("TFORGE50.INI").toStdString());
  EXPECT_TRUE(ini.ReadBool("Window", "WindowMax", false));
  EXPECT_EQ(ini.ReadInteger("Window", "WindowW", 0), 800);
  EXPECT_EQ(ini.ReadInteger("Window", "WindowH", 0), 500);
}

TEST_F(MainWindow, RecentFilesKeepTheirOrderAndIgnoreCaseAndBackups) {
  auto w = Start();
  w->AddRecentFile("/b/one.tfl");
  w->AddRecentFile("/b/two.tfl");
  w->AddRecentFile("/b/ONE.TFL");  // already there in other letter case: nothing moves
  w->AddRecentFile("/b/two.bak");  // backups are never entered
  EXPECT_EQ(w->Settings().history.files[0], "/b/two.tfl");
  EXPECT_EQ(w->Settings().history.files[1], "/b/one.tfl");
  // Only two files were entered, so the third slot is empty.
  EXPECT_EQ(w->Settings().history.files[2], "");
  // Emitting aboutToShow by hand fills the History items the same way opening the menu does.
  w->Menu("Datei1")->aboutToShow();
  EXPECT_EQ(w->Action("History1")->text(), "&1 two.tfl");
  EXPECT_EQ(w->Action("History2")->text(), "&2 one.tfl");
  EXPECT_TRUE(w->Action("History2")->isVisible());
  EXPECT_FALSE(w->Action("History3")->isVisible());
  EXPECT_TRUE(w->Action("HistoryTrenner")->isVisible());
  for (const char* p : {"/b/3.tfl", "/b/4.tfl", "/b/5.tfl"}) w->AddRecentFile(p);
  EXPECT_EQ(w->Settings().history.files[0], "/b/5.tfl");
  // Newest first: 5, 4, 3, two, one, so "two" is now in slot 3.
  EXPECT_EQ(w->Settings().history.files[3], "/b/two.tfl");
  // Written at once, not only at close.
  IniFile ini(Path("TFORGE50.INI").toStdString());
  EXPECT_EQ(ini.ReadString("History", "D1", ""), "/b/5.tfl");
  EXPECT_EQ(ini.ReadString("History", "D4", ""), "/b/two.tfl");
}

TEST_F(MainWindow, RecentEntryWhoseFileIsGoneWarns) {
  WriteLanguage(2);
  auto w = Start();
  w->AddRecentFile(Path("vanished.tfl").toStdString());
  w->RunCommand("Recent", 1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Ouvrir");
  EXPECT_EQ(shown[0].text, QString::fromUtf8("Fichier non trouvé !"));
}

TEST_F(MainWindow, AutoSaveWritesABackupBesideASavedProject) {
  auto w = Start();
  w->RunCommand("NewBoard");
  w->AutoSaveNow();  // never saved: the backup goes to the settings folder, not beside a file
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.bak"}).isEmpty());

  files = {Path("work.tfl")};
  ASSERT_TRUE(w->Save());
  w->RunCommand("NewBoard");
  ASSERT_TRUE(w->Projekt().modified);
  w->AutoSaveNow();
  EXPECT_TRUE(QFile::exists(Path("work.bak")));
  EXPECT_TRUE(w->Projekt().modified) << "a backup leaves the modified flag";
  EXPECT_EQ(w->CurrentFileName(), Path("work.tfl").toStdString());
  EXPECT_EQ(w->Settings().history.files[0], Path("work.tfl").toStdString());

  // A project opened from a backup is not backed up again nor entered in the recent files.
  QFile::remove(Path("work.bak"));
  QFile::copy(Path("work.tfl"), Path("old.bak"));
  answers = {QMessageBox::No};
  ASSERT_TRUE(w->OpenFile(Path("old.bak")));
  w->AutoSaveNow();
  EXPECT_FALSE(QFile::exists(Path("old.bak.bak")));
  // No backup of the backup is made, and the old work.bak (removed above) is not recreated.
  EXPECT_EQ(QDir(dir.path()).entryList({"*.bak"}), QStringList{"old.bak"});
  EXPECT_EQ(w->Settings().history.files[0], Path("work.tfl").toStdString());
}

TEST_F(MainWindow, BoardCommandsAndTheirMessages) {
  WriteLanguage(1);
  auto w = Start();
  QTabBar* tabs = w->findChild<QTabBar*>("TabSet");
  EXPECT_FALSE(w->Action("Platinelschen1")->isEnabled()) << "one board cannot be deleted";
  w->RunCommand("DeleteBoard");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "A project must at least contains one board.");
  shown.clear();
  w->RunCommand("NewBoard");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "A new Board named \"Board 2\" was added.");
  EXPECT_EQ(tabs->count(), 2);
  // The new board becomes the current tab.
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_TRUE(w->Action("Platinelschen2")->isEnabled());
  w->RunCommand("BoardToStart");
  EXPECT_EQ(tabs->tabText(0), "Board 2");
  EXPECT_EQ(tabs->currentIndex(), 0);
  w->RunCommand("CopyBoard");
  EXPECT_EQ(tabs->tabText(2), "Copy of Board 2");
  shown.clear();
  answers = {QMessageBox::Cancel};
  w->RunCommand("DeleteBoard");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Delete board \"Copy of Board 2\" ?");
  EXPECT_EQ(tabs->count(), 3);
  answers = {QMessageBox::Ok};
  w->RunCommand("DeleteBoard");
  // Only the Ok answer removes the board that Cancel kept.
  EXPECT_EQ(tabs->count(), 2);
  // New project: the question first, then one board and no file name.
  answers = {QMessageBox::No};
  w->RunCommand("New");
  EXPECT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->tabText(0), "Board 1");
  EXPECT_FALSE(w->Projekt().modified);
}

TEST_F(MainWindow, HotkeysSelectToolsAndLayers) {
  auto w = Start();
  struct Case {
    int key;
    int mode;
    const char* button;
  };
  const Case cases[] = {{'Z', 3, "SB_Zoom"},     {'L', 1, "SB_Line"},        {'S', 14, "SB_SMDPad"},
                        {'V', 3, "SB_RealAnsicht"}, {'O', 15, "SB_Loetstopp"}, {Qt::Key_Escape, 0, "SB_Standard"}};
  for (const Case& c : cases) {
    EXPECT_TRUE(w->HandleShortcutKey(c.key, Qt::NoModifier)) << c.button;
    EXPECT_EQ(w->ToolMode(), c.mode) << c.button;
    EXPECT_TRUE(w->findChild<QToolButton*>(c.button)->isChecked()) << c.button;
  }
  EXPECT_FALSE(w->HandleShortcutKey('L', Qt::ControlModifier)) << "Ctrl keeps the letters for the menus";
  // Q is not bound to any tool.
  EXPECT_FALSE(w->HandleShortcutKey('Q', Qt::NoModifier));
  EXPECT_FALSE(w->HandleShortcutKey('L', Qt::AltModifier));

  EXPECT_TRUE(w->HandleShortcutKey(Qt::Key_F1, Qt::NoModifier));
  // F1 makes C1 the active layer and checks its radio button.
  EXPECT_EQ(w->Projekt().working.ActiveLayer, kC1);
  EXPECT_TRUE(w->findChild<QRadioButton*>("RB_K1")->isChecked());
  EXPECT_TRUE(w->HandleShortcutKey(Qt::Key_F7, Qt::NoModifier));  // hide C2
  EXPECT_EQ(w->Projekt().working.LayerVisible[kC2 - 1], 0);
  EXPECT_TRUE(w->HandleShortcutKey(Qt::Key_F5, Qt::NoModifier));  // C1 is active: stays visible
  EXPECT_EQ(w->Projekt().working.LayerVisible[kC1 - 1], 1);
  EXPECT_TRUE(w->HandleShortcutKey(Qt::Key_F3, Qt::NoModifier));  // C2 active again, shown first
  EXPECT_EQ(w->Projekt().working.LayerVisible[kC2 - 1], 1);
  // F12 toggles the plated-through option, so only a change from the previous state is checked.
  const bool plated = w->Action("Durchkontaktierung1")->isChecked();
  EXPECT_TRUE(w->HandleShortcutKey(Qt::Key_F12, Qt::NoModifier));
  EXPECT_NE(w->Action("Durchkontaktierung1")->isChecked(), plated);
}

TEST_F(MainWindow, GroundPlaneButtonTogglesTheActiveLayersPlane) {
  auto w = Start();
  auto* button = w->findChild<QToolButton*>("SB_AutoMasse");
  auto* clearance = w->findChild<QWidget*>("SE_FreistanzOffset");
  // The clearance field is disabled while the active layer has no ground plane.
  EXPECT_FALSE(clearance->isEnabled());
  button->click();
  // C2 is the active layer at start, so the click turns on C2's plane; layer flags are indexed
  // from layer number minus one.
  EXPECT_EQ(w->Projekt().working.GroundPlaneLayers[kC2 - 1], 1);
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(clearance->isEnabled());
  EXPECT_TRUE(w->Projekt().modified);
  w->HandleShortcutKey(Qt::Key_F2, Qt::NoModifier);  // S1 has no plane
  EXPECT_FALSE(button->isChecked());
  // With S1 active, the click leaves S1 without a plane.
  button->click();
  EXPECT_EQ(w->Projekt().working.GroundPlaneLayers[kS1 - 1], 0);
}

}  // namespace
}  // namespace tf::app::test

namespace tf::app::test {
namespace {

TEST_F(MainWindow, DemoProjectOpensWithItsBoard) {
  WriteLanguage(1);
  const QString demo = QString(TF_SOURCE_DIR) + "/data/demo/demo.tfl";
  // The demo project from the source tree is opened as it is shipped, so these figures follow its
  // content.
  auto w = Start({demo});
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(w->windowTitle(), "Traceforge 5.0 - [" + demo + "]");
  QTabBar* tabs = w->findChild<QTabBar*>("TabSet");
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->tabText(0), "Amplifier");
  EXPECT_EQ(w->Projekt().working.SizeX, 8000);
  EXPECT_EQ(w->Projekt().working.GroundPlaneLayers[kC2 - 1], 1);
  EXPECT_TRUE(w->findChild<QToolButton*>("SB_AutoMasse")->isChecked());
  EXPECT_GT(w->Projekt().Objects().size(), 30u);
  // The clear-connections button is enabled because the demo has unrouted connections.
  EXPECT_TRUE(w->Action("TB_ClearConnections")->isEnabled()) << "the demo has unrouted connections";
}

}  // namespace
}  // namespace tf::app::test
