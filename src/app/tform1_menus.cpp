// Menus, pop-up menus and the toolbar, built once from the tables; their texts in the UI language.
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

#include "app/canvas_widgets.h"
#include "app/icons.h"
#include "app/menu_table.h"
#include "app/shell_rules.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "util/rounding.h"

namespace tf::app {

namespace {

// Fixed grid steps: caption in mm and in mil, by tag.
struct GridCaption {
  // Tag of the GridStep menu action. RefreshGridMenu compares it with the board's grid step, and
  // tags above 10000 are matched against the step times 10000.
  int tag;
  const char* mm;
  const char* mil;
};
constexpr GridCaption kGridCaptions[] = {
    {79375, "0.079375 mm (1/32 RM)", "3.125 mil (1/320 \")"},
    {158750, "  0.15875 mm (1/16 RM)", "  6.25 mil (1/160 \")"},
    {317500, "    0.3175 mm (1/8 RM)", "  12.5 mil (1/80 \")"},
    {635000, "      0.635 mm (1/4 RM)", "      25 mil (1/40 \")"},
    {1270000, "        1.27 mm (1/2 RM)", "      50 mil (1/20 \")"},
    {2540000, "        2.54 mm (RM)", "    100 mil (1/10 \")"},
    {5080000, "        5.08 mm (2 RM)", "    200 mil (2/20 \")"},
};

// A negative count gives an empty string, not an error.
QString Blanks(int n) { return QString(std::max(0, n), ' '); }

// Tags up to 10000 are divided by 100. Larger tags are divided by 1000, rounded with RoundEven,
// then divided by 1000 again, so 2540000 gives 2.540 mm, or 100.0 mil after times 39.37. Each
// missing character adds two leading blanks. For example "2.540" has five characters and gets 22 -
// 10 = 12 blanks.
QString UserGridCaption(long tag, bool mil) {
  const double mm = tag <= 10000 ? double(tag) / 100.0 : RoundEven(double(tag) / 1000.0) / 1000.0;
  if (mil) {
    const QString s = QString::number(mm * 39.37, 'f', 1);
    return Blanks(18 - 2 * int(s.size())) + s + " mil";
  }
  const QString s = QString::number(mm, 'f', 3);
  return Blanks(22 - 2 * int(s.size())) + s + " mm";
}

}  // namespace

// The pop-ups are created first so that table entries can name them as parents. An entry whose
// parent is not yet in menus_ and is not the menu bar is skipped, so a submenu must come before
// its items in the table.
void TForm1::BuildMenus() {
  menuBar()->setObjectName("MainMenu1");
  for (const char* name : PopupNames()) {
    auto* m = new QMenu(this);
    m->setObjectName(name);
    menus_.insert(name, m);
  }
  QHash<QString, QActionGroup*> radioGroups;
  for (const MenuEntry& e : MenuTable()) {
    QMenu* parent = menus_.value(e.parent);
    const bool top = QString(e.parent) == "MainMenu1";
    if (!parent && !top) continue;
    if (e.kind == EntryKind::Menu) {
      auto* m = new QMenu(top ? static_cast<QWidget*>(menuBar()) : parent);
      m->setObjectName(e.name);
      if (top)
        menuBar()->addMenu(m);
      else
        parent->addMenu(m);
      // The menu's own action gets the entry's name, so it can be found in actions_ like any other
      // item.
      m->menuAction()->setObjectName(e.name);
      if (e.command) m->menuAction()->setProperty("command", e.command);
      menus_.insert(e.name, m);
      actions_.insert(e.name, m->menuAction());
      continue;
    }
    // Separators are kept in actions_ by name so they can be shown or hidden later, as
    // HistoryTrenner is.
    if (e.kind == EntryKind::Separator) {
      QAction* sep = parent->addSeparator();
      sep->setObjectName(e.name);
      actions_.insert(e.name, sep);
      continue;
    }
    auto* a = new QAction(parent);
    a->setObjectName(e.name);
    a->setProperty("command", e.command);
    a->setProperty("tag", e.tag);
    // ApplyTexts keeps this caption in every language.
    if (e.caption) a->setProperty("fixedCaption", QString::fromUtf8(e.caption));
    if (e.shortcut) {
      a->setShortcut(QKeySequence(e.shortcut));
      // The shortcut works anywhere in the main window, not only while the menu has focus.
      a->setShortcutContext(Qt::WindowShortcut);
    }
    if (e.kind == EntryKind::Check || e.kind == EntryKind::Radio) a->setCheckable(true);
    if (e.kind == EntryKind::Radio) {
      // Radio items are exclusive within one parent menu and one command. The same command in
      // another menu gets its own group.
      const QString key = QString(e.parent) + "/" + e.command;
      if (!radioGroups.contains(key)) radioGroups.insert(key, new QActionGroup(parent));
      radioGroups.value(key)->addAction(a);
    }
    parent->addAction(a);
    const QString command = e.command;
    const int tag = e.tag;
    // Command and tag are copied into the lambda, so each action keeps its own values after the
    // loop.
    connect(a, &QAction::triggered, this, [this, command, tag] { RunCommand(command, tag); });
    actions_.insert(e.name, a);
  }
  // The layer menu is kept hidden; its items still work through their shortcuts' owners.
  menus_.value("L1")->menuAction()->setVisible(false);
  // These menus are refreshed each time they open, so they show the current settings.
  connect(menus_.value("Datei1"), &QMenu::aboutToShow, this, [this] { RefreshRecentMenu(); });
  connect(menus_.value("RasterPopup"), &QMenu::aboutToShow, this, [this] { RefreshGridMenu(); });
  connect(menus_.value("WinkelPopup"), &QMenu::aboutToShow, this, [this] {
    bool fixed = false;
    for (const char* n : {"N901", "N451", "N151", "N51"}) {
      QAction* a = Action(n);
      // Angles are compared in tenths of a degree: a tag of 45 matches 45.04 (rounds to 450) but
      // not 45.06 (rounds to 451).
      const bool on = a->property("tag").toInt() * 10 == RoundI(settings_.options.RotWinkel * 10.0);
      a->setChecked(on);
      fixed = fixed || on;
    }
    Action("N40")->setText(T("Menu.N40", {QString::number(settings_.options.UserRotWinkel, 'g').toStdString()}));
    // When no fixed angle matches, the user-angle item, whose caption shows that angle, is
    // checked.
    if (!fixed) Action("N40")->setChecked(true);
  });
}

void TForm1::BuildToolbar() {
  for (const ToolbarEntry& e : ToolbarTable()) {
    // An entry with no name is a separator.
    if (!e.name) {
      toolBar_->addSeparator();
      continue;
    }
    auto* a = new QAction(MakeIcon(e.icon), QString(), this);
    a->setObjectName(e.name);
    a->setCheckable(e.checkable);
    a->setProperty("command", e.command);
    toolBar_->addAction(a);
    // The button exists only after addAction. It gets the action's name so it can be found by that
    // name.
    auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a));
    if (button) {
      button->setObjectName(e.name);
      if (e.popup) {
        button->setMenu(Menu(e.popup));
        // TB_Ausrichten opens its menu on any click. Other buttons with a menu run their command
        // on a click and open the menu from the arrow.
        button->setPopupMode(QString(e.name) == "TB_Ausrichten" ? QToolButton::InstantPopup
                                                                : QToolButton::MenuButtonPopup);
      }
    }
    const QString command = e.command;
    // Transparent writes the option directly on each toggle and repaints, without going through
    // RunCommand.
    if (command == "Transparent") {
      connect(a, &QAction::toggled, this, [this](bool on) {
        settings_.options.Transparent = on;
        canvas_->InvalidateBoard();
      });
    } else if (command != "AlignMenu") {
      connect(a, &QAction::triggered, this, [this, command] { RunCommand(command); });
    }
    actions_.insert(e.name, a);
  }
}

// Each action takes its text from the first source that applies: toolbar actions from their
// "Hint." text, fixed captions as they are, other actions from "Menu." ids. An action with no such
// id keeps its text.
void TForm1::ApplyTexts() {
  for (auto it = actions_.begin(); it != actions_.end(); ++it) {
    QAction* a = it.value();
    const QString name = it.key();
    if (a->isSeparator()) continue;
    if (name.startsWith("TB_")) {
      // The hint id is "Hint." plus the action name. The short part of it is the button text and
      // tooltip, and the long part is the status tip.
      const QString hint = T(("Hint." + name).toUtf8().constData());
      a->setText(ShortHint(hint));
      a->setToolTip(ShortHint(hint));
      a->setStatusTip(LongHint(hint));
      continue;
    }
    if (a->property("fixedCaption").isValid()) {
      a->setText(a->property("fixedCaption").toString());
      continue;
    }
    const QByteArray id = ("Menu." + name).toUtf8();
    if (HasText(id.constData())) a->setText(T(id.constData()));
  }
  for (auto it = menus_.begin(); it != menus_.end(); ++it)
    if (HasText(("Menu." + it.key()).toUtf8().constData()))
      it.value()->setTitle(T(("Menu." + it.key()).toUtf8().constData()));
  auto applyHint = [](QWidget* w, const QString& hint) {
    w->setToolTip(ShortHint(hint));
    w->setStatusTip(LongHint(hint));
  };
  for (auto it = hintWidgets_.begin(); it != hintWidgets_.end(); ++it)
    applyHint(it.value(), T(("Hint." + it.key()).toUtf8().constData()));
  // Widgets that carry their own hintId property get their hints here too.
  for (QWidget* w : findChildren<QWidget*>())
    if (w->property("hintId").isValid()) applyHint(w, T(w->property("hintId").toByteArray().constData()));
  for (QLabel* l : captionLabels_) l->setText(T(l->property("captionId").toByteArray().constData()));
  if (auto* b = findChild<QPushButton*>("B_UmrisseEntfernen")) b->setText(T("Cap.B_UmrisseEntfernen"));
  for (TVurSpinEdit* e : findChildren<TVurSpinEdit*>()) e->SetWheelHint(T("App.WheelHint"));
  // Menus built from the current state are rebuilt so their captions follow the new language.
  RefreshRecentMenu();
  RefreshGridMenu();
  RefreshFavouriteMenus();
}

void TForm1::RefreshRecentMenu() {
  // There are four history slots, numbered from 1 in their captions.
  for (int i = 0; i < 4; ++i) {
    QAction* a = Action(QString("History%1").arg(i + 1));
    const std::string& entry = settings_.history.files[size_t(i)];
    a->setText(QString::fromStdString(RecentCaption(i + 1, entry)));
    a->setVisible(RecentEntryVisible(entry));
  }
  // The separator is shown only when the first history entry is.
  Action("HistoryTrenner")->setVisible(Action("History1")->isVisible());
}

// User grid entries from the last opening are removed before they are added again, so opening the
// menu again does not duplicate them. deleteLater waits for Qt's event loop before freeing them.
void TForm1::RefreshGridMenu() {
  QMenu* menu = Menu("RasterPopup");
  for (QAction* a : menu->actions())
    if (a->property("userGrid").isValid()) {
      menu->removeAction(a);
      a->deleteLater();
    }
  const double step = project_.working.GridStep;
  // With step 254, a tag above 10000 is matched as 254 × 10000 = 2540000. A tag up to 10000 is
  // matched against the step rounded to an integer.
  auto tagOf = [step](long tag) { return tag <= 10000 ? RoundI(step) == tag : RoundI(step * 10000.0) == tag; };
  bool userChecked = false;
  for (const GridCaption& g : kGridCaptions) {
    for (QAction* a : menu->actions())
      if (a->property("tag").toInt() == g.tag && a->property("command") == "GridStep") {
        a->setText(QString::fromUtf8(settings_.options.MIL ? g.mil : g.mm));
        a->setChecked(tagOf(g.tag));
      }
  }
  QAction* before = Action("N24");
  // User steps join r127's group, if it has one, so they are exclusive with the fixed steps.
  auto* group = Action("r127")->actionGroup();
  for (long tag : settings_.gridSteps) {
    auto* a = new QAction(UserGridCaption(tag, settings_.options.MIL), menu);
    a->setProperty("userGrid", true);
    a->setProperty("tag", int(tag));
    a->setCheckable(true);
    a->setChecked(tagOf(tag));
    userChecked = userChecked || a->isChecked();
    if (group) group->addAction(a);
    // User steps are inserted before N24.
    menu->insertAction(before, a);
    connect(a, &QAction::triggered, this, [this, tag] { RunCommand("GridStep", int(tag)); });
  }
  // N23 is shown only when there are user steps.
  Action("N23")->setVisible(!settings_.gridSteps.empty());
  // Removal is enabled only when the current step is a user step.
  Action("R_Entfernen")->setEnabled(userChecked);
  // The marking entry whose tag equals RasterMarkierung is checked, and the others are unchecked.
  for (const char* n : {"RM_Aus", "RM_2", "RM_4", "RM_5", "RM_10"})
    Action(n)->setChecked(Action(n)->property("tag").toInt() == settings_.options.RasterMarkierung);
  Action("Rastersichtbar1")->setChecked(settings_.options.RasterSichtbar);
}

}  // namespace tf::app
