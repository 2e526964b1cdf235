// The tool panel: its fields applied to the selection, the panel following the selection, the
// favourite lists, the pad shape menu and through-plating. The rules live in edit/tool_panel and
// edit/favourite_lists; this wires them to the widgets.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <algorithm>

#include "app/pad_shape_icons.h"
#include "app/tform1.h"
#include "app/vur_spin_edit.h"
#include "edit/favourite_lists.h"
#include "model/undo.h"

namespace tf::app {

namespace {

// For each favourite kind, the object names of its popup menu, of the separator the favourite
// entries sit above, and of its add and remove items.
struct FavouriteMenuNames {
  FavouriteKind kind;
  const char* menu;
  const char* separator;
  const char* add;
  const char* remove;
};
constexpr FavouriteMenuNames kFavouriteMenus[] = {
    {FavouriteKind::TrackWidth, "LinienPopup", "LinienTrenner", "LinienHinzufuegen1", "LinienEntfernen1"},
    {FavouriteKind::Pad, "LA_Popup", "LATrenner", "LAHinzufuegen1", "LAEntfernen1"},
    {FavouriteKind::Smd, "SMD_Popup", "SMDTrenner", "SMDHinzufuegen1", "SMDEntfernen1"},
};

// Indexes the table by int(kind) - 1, so the rows must stay in the order of the kinds' values,
// starting at 1.
const FavouriteMenuNames& NamesOf(FavouriteKind kind) { return kFavouriteMenus[int(kind) - 1]; }

// The fields a favourite fills, in the order they are typed.
std::vector<PanelValue> FieldsOf(FavouriteKind kind) {
  // An unlisted kind gives no fields, so ApplyToSelection and the remembered sizes are left alone
  // for it.
  switch (kind) {
    case FavouriteKind::TrackWidth: return {PanelValue::TrackWidth};
    case FavouriteKind::Pad: return {PanelValue::PadOuter, PanelValue::PadDrill};
    case FavouriteKind::Smd: return {PanelValue::SmdWidth, PanelValue::SmdHeight};
  }
  return {};
}

}  // namespace

// For each size field, entering hands the field to panelUndo_. Entering the pad outer field also
// records the drill at that moment, which PanelSizeChanged pulls from while typing. Each favourite
// menu is refreshed every time it opens, so its checks follow the current sizes.
void TForm1::WireToolPanel() {
  for (int i = 0; i < kPanelSizeCount; ++i) {
    TVurSpinEdit* e = valueEdits_[size_t(i)];
    connect(e, &TVurSpinEdit::OnEditEnter, this, [this, i] {
      panelUndo_.FocusIn(i);
      if (PanelValue(i) == PanelValue::PadOuter) drillBeforeOuter_ = CurrentSizes().padDrill;
    });
    connect(e, &TVurSpinEdit::OnEditExit, this, [this, i] { panelUndo_.FocusOut(i); });
    connect(e, &TVurSpinEdit::OnEditChange, this, [this, i] { PanelSizeChanged(i); });
  }
  for (const FavouriteMenuNames& names : kFavouriteMenus) {
    const FavouriteKind kind = names.kind;
    connect(Menu(names.menu), &QMenu::aboutToShow, this, [this, kind] { RefreshFavouriteMenu(kind); });
  }
  QToolButton* padButton = toolButtons_.value("SB_Circle");
  padButton->setMenu(Menu("LAForm_Popup"));
  // The button's main part keeps its own action and the arrow opens the shape menu.
  padButton->setPopupMode(QToolButton::MenuButtonPopup);

  auto& c = commands_;
  // The int argument of these commands carries the favourite kind or the pad shape number.
  c["FavouriteAdd"] = [this](int kind) { ChangeFavourites(FavouriteKind(kind), true); };
  c["FavouriteRemove"] = [this](int kind) { ChangeFavourites(FavouriteKind(kind), false); };
  c["PadShape"] = [this](int shape) { ChoosePadShape(shape); };
  // The menu item has already flipped its check when this runs; F12 triggers the item.
  c["ThroughPlated"] = [this](int) {
    ApplyPadChoice(PanelValue::ThroughPlating);
    RefreshPadPictures();
  };
  RefreshPadPictures();
}

// Sizes are held in hundredths and shown divided by 100, e.g. 80 shows as 0.80. While panelQuiet_
// is above zero, PanelSizeChanged ignores the edits, so showing values applies nothing to the
// selection.
void TForm1::ShowPanelSizes(const ToolSizes& s) {
  // Only fields whose value differs are set: the one being typed into keeps its text as typed.
  const ToolSizes now = CurrentSizes();
  ++panelQuiet_;
  for (int i = 0; i < kPanelSizeCount; ++i)
    if (SizeOf(s, PanelValue(i)) != SizeOf(now, PanelValue(i)))
      valueEdits_[size_t(i)]->SetValue(SizeOf(s, PanelValue(i)) / 100.0);
  --panelQuiet_;
}

// The remembered drill is first pulled below the remembered outer diameter, so the panel never
// shows a drill the outer would not allow.
void TForm1::LoadRememberedSizes() {
  ToolSizes s = rememberedSizes_;
  s.padDrill = DrillBelowOuter(s.padOuter, s.padDrill);
  ShowPanelSizes(s);
}

// Only a field with focus, i.e. one being typed into, updates the remembered sizes; values set by
// code do not. If pulling the drill below the outer changes it, the drill field is shown anew and
// both values go to the selection in one call, so they share one undo decision.
void TForm1::PanelSizeChanged(int field) {
  if (panelQuiet_ > 0 || closing_) return;
  const auto what = PanelValue(field);
  const ToolSizes shown = CurrentSizes();
  if (valueEdits_[size_t(field)]->Edit()->hasFocus()) SizeOf(rememberedSizes_, what) = SizeOf(shown, what);
  std::vector<PanelValue> values{what};
  if (what == PanelValue::PadOuter) {
    // While the outer diameter is typed its passing values ("0", "0.") must not keep the drill
    // down: the drill follows from what it was when the typing began.
    const bool typing = valueEdits_[size_t(field)]->Edit()->hasFocus();
    ToolSizes pulled = shown;
    pulled.padDrill = DrillBelowOuter(shown.padOuter, typing ? drillBeforeOuter_ : shown.padDrill);
    if (pulled.padDrill != shown.padDrill) {
      ShowPanelSizes(pulled);
      values.push_back(PanelValue::PadDrill);
    }
  }
  ApplyToSelection(values, field);
}

// Nothing happens unless some selected object takes at least one of the values. panelUndo_ decides
// per field whether this change starts a new undo step; field -1 is used for menu and favourite
// choices.
void TForm1::ApplyToSelection(const std::vector<PanelValue>& values, int field) {
  if (!project_.Shown()) return;
  ObjectList& list = project_.Objects();
  const LayerContext layers = project_.working.Layers();
  const bool takes =
      std::any_of(values.begin(), values.end(), [&](PanelValue v) { return SelectionTakes(list, layers, v); });
  if (!takes) return;
  if (panelUndo_.TakeSnapshot(field)) TakeSnapshot(project_);
  const ToolValues v = CurrentToolValues();
  for (PanelValue what : values) ApplyPanelValue(list, layers, what, v);
  BoardChanged();
}

void TForm1::ApplyPadChoice(PanelValue what) { ApplyToSelection({what}, -1); }

// Sizes follow the selection through SyncPanel. Pad shape, through-plating and clearance are taken
// over only when every selected object agrees (Agreement::Same); otherwise the panel keeps what it
// showed.
void TForm1::SyncToolPanel(bool ctrlHeld) {
  if (!project_.Shown()) return;
  const SelectionValues sel = ReadSelectionValues(project_.Objects());
  const PanelState after =
      SyncPanel({CurrentSizes(), rememberedSizes_}, sel, settings_.options.StrgZumFangen, ctrlHeld);
  ShowPanelSizes(after.shown);
  rememberedSizes_ = after.remembered;
  if (sel.padShape.state == Agreement::Same) padShape_ = uint8_t(sel.padShape.value);
  if (sel.throughPlated.state == Agreement::Same) Action("Durchkontaktierung1")->setChecked(sel.throughPlated.value != 0);
  if (sel.clearance.state == Agreement::Same) {
    ++clearanceQuiet_;  // showing the selection's clearance changes no object
    clearanceEdit_->SetValue(sel.clearance.value / 100.0);
    --clearanceQuiet_;
  }
  RefreshPadPictures();
}

// Shape numbers outside kShapeRound..kShapeRectV are ignored.
void TForm1::ChoosePadShape(int shape) {
  if (shape < kShapeRound || shape > kShapeRectV) return;
  padShape_ = uint8_t(shape);
  ApplyPadChoice(PanelValue::PadShape);
  RefreshPadPictures();
}

// The icons show the current plating state. Menu entries whose tag is no pad shape are skipped.
void TForm1::RefreshPadPictures() {
  const bool plated = Action("Durchkontaktierung1")->isChecked();
  toolButtons_.value("SB_Circle")->setIcon(PadShapeIcon(padShape_, plated));
  for (QAction* a : Menu("LAForm_Popup")->actions()) {
    const int shape = a->property("tag").toInt();
    if (shape < kShapeRound || shape > kShapeRectV) continue;
    a->setIcon(PadShapeIcon(shape, plated));
    a->setChecked(shape == padShape_);
  }
}

void TForm1::ChooseFavourite(FavouriteKind kind, int32_t value) {
  ToolSizes chosen = ApplyFavourite(kind, value, CurrentSizes());
  // The drill is pulled below the outer diameter, as in LoadRememberedSizes.
  chosen.padDrill = DrillBelowOuter(chosen.padOuter, chosen.padDrill);
  // As if typed into the fields, but all of it one undo step, and applied even when the panel
  // already showed the value (the selection may still differ).
  ShowPanelSizes(chosen);
  // ShowPanelSizes is quiet, so the remembered sizes and the selection are updated here directly.
  for (PanelValue what : FieldsOf(kind)) SizeOf(rememberedSizes_, what) = SizeOf(chosen, what);
  ApplyToSelection(FieldsOf(kind), -1);
}

// The value in question is the one the panel currently shows. The menus are rebuilt only when the
// list actually changed.
void TForm1::ChangeFavourites(FavouriteKind kind, bool add) {
  std::vector<int32_t>& list = FavouriteList(kind);
  const int32_t current = FavouriteValue(kind, CurrentSizes());
  const bool changed = add ? AddFavourite(list, kind, current, settings_.options.MIL)
                           : RemoveFavourite(list, kind, current, settings_.options.MIL);
  if (changed) RefreshFavouriteMenus();
}

// TrackWidth, and any kind not listed, falls through to the track widths.
std::vector<int32_t>& TForm1::FavouriteList(FavouriteKind kind) {
  switch (kind) {
    case FavouriteKind::Pad: return settings_.padSizes;
    case FavouriteKind::Smd: return settings_.smdSizes;
    case FavouriteKind::TrackWidth: break;
  }
  return settings_.trackWidths;
}

// Earlier favourite entries, marked by their "favourite" property, are removed and deleted later.
// New ones are inserted above the separator in list order, each with its value as "tag", and then
// the check states are set.
void TForm1::RefreshFavouriteMenus() {
  for (const FavouriteMenuNames& names : kFavouriteMenus) {
    QMenu* menu = Menu(names.menu);
    for (QAction* a : menu->actions())
      if (a->property("favourite").isValid()) {
        menu->removeAction(a);
        a->deleteLater();
      }
    QAction* before = Action(names.separator);
    const FavouriteKind kind = names.kind;
    for (int32_t v : FavouriteList(kind)) {
      auto* a = new QAction(QString::fromStdString(FavouriteCaption(kind, v, settings_.options.MIL)), menu);
      a->setProperty("favourite", true);
      a->setProperty("tag", int(v));
      a->setCheckable(true);
      menu->insertAction(before, a);
      connect(a, &QAction::triggered, this, [this, kind, v] { ChooseFavourite(kind, v); });
    }
    RefreshFavouriteMenu(kind);
  }
}

// Favourite entries are counted in menu order, so the i-th entry stands for list index i; this
// holds because RefreshFavouriteMenus inserts them in list order. With state.checked 1, only the
// second entry is checked.
void TForm1::RefreshFavouriteMenu(FavouriteKind kind) {
  const FavouriteMenuNames& names = NamesOf(kind);
  const FavouriteMenuState state =
      FavouriteMenu(FavouriteList(kind), kind, FavouriteValue(kind, CurrentSizes()), settings_.options.MIL);
  int i = 0;
  for (QAction* a : Menu(names.menu)->actions())
    if (a->property("favourite").isValid()) a->setChecked(i++ == state.checked);
  Action(names.separator)->setVisible(state.separatorVisible);
  Action(names.add)->setEnabled(state.addEnabled);
  Action(names.remove)->setEnabled(state.removeEnabled);
}

}  // namespace tf::app
