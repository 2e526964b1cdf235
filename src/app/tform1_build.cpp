// The regions of the main window: toolbar, tool column, drawing area, side panels, status bar.
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/canvas_widgets.h"
#include "app/icons.h"
#include "app/menu_table.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "connect/ground_plane_commands.h"
#include "view/coordinate_readout.h"

namespace tf::app {

namespace {

// Each entry is the text of one layer's radio button. The list is read by position together with
// the next one, and position i stands for layer i + 1.
constexpr const char* kLayerCodes[] = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};
// These names build the layer widgets' object names. For example, index 0 gives "RB_K1" and
// "SB_K1", and that radio button shows "C1".
constexpr const char* kLayerNames[] = {"K1", "B1", "K2", "B2", "I1", "I2", "U"};

QLabel* SmallCaption(QWidget* parent, const char* id, QList<QLabel*>& labels) {
  auto* l = new QLabel(parent);
  l->setProperty("captionId", id);
  QFont f = l->font();
  f.setPointSizeF(f.pointSizeF() * 0.9);
  f.setBold(true);
  l->setFont(f);
  labels << l;
  return l;
}

// Makes a narrow list button, 16 by 22, that opens its menu on the first click. The style sheet
// hides the menu arrow, so only the list icon shows at this width.
QToolButton* ListButton(QWidget* parent, const char* name) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(MakeIcon("list"));
  b->setFixedSize(16, 22);
  b->setPopupMode(QToolButton::InstantPopup);
  b->setAutoRaise(true);
  b->setStyleSheet("QToolButton::menu-indicator { image: none; }");
  return b;
}

}  // namespace

// Stacks the window from top to bottom: the toolbar in its scroller, a sunken rule, a middle row,
// then the status bar. The middle row holds the tool column and a splitter with the drawing area
// and the three side panels. BuildEnginePanels runs last because it fills the DRC and macro
// panels, so they must already exist.
void TForm1::BuildRegions() {
  auto* central = new QWidget(this);
  central->setObjectName("Central");
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Toolbar inside its page scroller.
  pageScroller_ = new QScrollArea(central);
  pageScroller_->setObjectName("PageScroller1");
  pageScroller_->setFrameShape(QFrame::NoFrame);
  // The toolbar can be wider than the window. It then scrolls sideways instead of being cut off,
  // and it never scrolls up or down.
  pageScroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  pageScroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  pageScroller_->setWidgetResizable(true);
  toolBar_ = new QToolBar(pageScroller_);
  toolBar_->setObjectName("ToolBar1");
  toolBar_->setIconSize(QSize(20, 20));
  toolBar_->setFixedHeight(30);
  pageScroller_->setWidget(toolBar_);
  pageScroller_->setFixedHeight(32);
  column->addWidget(pageScroller_);
  auto* rule = new QFrame(central);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  column->addWidget(rule);

  auto* middle = new QHBoxLayout();
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  middle->addWidget(BuildToolColumn());
  splitter_ = new QSplitter(Qt::Horizontal, central);
  splitter_->setObjectName("Splitter1");
  splitter_->setChildrenCollapsible(false);
  splitter_->addWidget(BuildDrawingArea());
  propertiesPanel_ = BuildSidePanel("P_Eigenschaften", "App.PropertiesPanel");
  drcPanel_ = BuildSidePanel("P_DRC", "App.DrcPanel");
  macroPanel_ = BuildSidePanel("P_Makro", "App.MacroPanel");
  splitter_->addWidget(propertiesPanel_);
  splitter_->addWidget(drcPanel_);
  splitter_->addWidget(macroPanel_);
  // Splitter index 0 is the drawing area. Its stretch of 1 gives it all the extra width, and the
  // side panels keep their own width.
  splitter_->setStretchFactor(0, 1);
  // The side panels start hidden and appear only when their commands show them. Because the
  // splitter cannot collapse its children, a shown panel keeps at least its 150 px minimum.
  for (QWidget* w : {propertiesPanel_, drcPanel_, macroPanel_}) w->hide();
  middle->addWidget(splitter_, 1);
  column->addLayout(middle, 1);
  column->addWidget(BuildStatusBar());
  setCentralWidget(central);
  BuildEnginePanels();
}

// Builds a framed panel with a bold title label. The title's text comes from `titleId` through
// `captionLabels_`. Only the properties panel gets its contents here.
QWidget* TForm1::BuildSidePanel(const char* name, const char* titleId) {
  auto* panel = new QFrame(this);
  panel->setObjectName(name);
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setMinimumWidth(150);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* title = new QLabel(panel);
  title->setProperty("captionId", titleId);
  title->setStyleSheet("font-weight: bold; padding: 2px; background: palette(dark); color: palette(bright-text);");
  captionLabels_ << title;
  layout->addWidget(title);
  // The DRC and macro panels fill theirs when the engines are built.
  if (QString(name) == "P_Eigenschaften") BuildPropertiesPanel(panel);
  return panel;
}

// Builds the fixed-width column with the tool buttons, the five size fields and their list
// buttons, the grid button and the board overview. The column scrolls up and down inside
// `toolScroll_` when the window is too short. The event filter on the scroller sends its events to
// this window's `eventFilter`.
QWidget* TForm1::BuildToolColumn() {
  toolPanel_ = new QFrame(this);
  toolPanel_->setObjectName("ToolPanel");
  toolPanel_->setFixedWidth(kToolPanelWidth);
  toolPanel_->setFrameShape(QFrame::NoFrame);
  auto* outer = new QVBoxLayout(toolPanel_);
  outer->setContentsMargins(0, 0, 0, 0);
  toolScroll_ = new QScrollArea(toolPanel_);
  toolScroll_->setObjectName("Tool_ScrollBox");
  toolScroll_->setFrameShape(QFrame::NoFrame);
  toolScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  toolScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  toolScroll_->setWidgetResizable(true);
  toolScroll_->installEventFilter(this);
  outer->addWidget(toolScroll_);

  auto* content = new QWidget(toolScroll_);
  content->setObjectName("ToolColumn");
  auto* v = new QVBoxLayout(content);
  v->setContentsMargins(3, 3, 3, 3);
  v->setSpacing(3);

  // Tool buttons, two per row.
  auto* grid = new QGridLayout();
  grid->setSpacing(2);
  auto* group = new QButtonGroup(content);
  group->setExclusive(true);
  int i = 0;
  // Each entry in ToolTable becomes a checkable button in an exclusive group. They are placed two
  // per row: entry i goes to row i / 2 and column i % 2, so the fifth entry (i = 4) lands at row
  // 2, column 0.
  for (const ToolEntry& t : ToolTable()) {
    auto* b = new QToolButton(content);
    b->setObjectName(t.name);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(MakeIcon(t.icon));
    b->setIconSize(QSize(24, 24));
    b->setFixedSize(40, 32);
    b->setProperty("toolMode", t.mode);
    group->addButton(b);
    grid->addWidget(b, i / 2, i % 2);
    toolButtons_.insert(t.name, b);
    hintWidgets_.insert(t.name, b);
    // The name and mode are copied out of the table entry. The click handler then keeps its own
    // values after the loop has moved on.
    const QString name = t.name;
    const int mode = t.mode;
    connect(b, &QToolButton::clicked, this, [this, mode, name] { SelectTool(mode, name); });
    ++i;
  }
  // Checks the button named SB_Standard at start. This needs ToolTable to have an entry with that
  // name, or the lookup returns null.
  toolButtons_.value("SB_Standard")->setChecked(true);
  v->addLayout(grid);

  // Makes one size field and stores it at `index` in `valueEdits_`. The indices 0 to 4 must match
  // the order given in the header. Two or more decimals give a step of 0.01, otherwise the step is
  // 0.1; every field here uses two decimals.
  auto addValue = [&](int index, const char* name, double min, double max, int decimals) {
    auto* e = new TVurSpinEdit(content);
    e->setObjectName(name);
    e->SetMin(min);
    e->SetMax(max);
    e->SetStep(decimals >= 2 ? 0.01 : 0.1);
    e->SetNachkommaStellen(decimals);
    e->setFixedHeight(24);
    valueEdits_[size_t(index)] = e;
    hintWidgets_.insert(name, e);
    return e;
  };
  // Adds 4 px of space, then a row with the caption on the left taking the free width and, when
  // given, the list button on the right.
  auto section = [&](const char* captionId, QWidget* listButton) {
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    row->addWidget(SmallCaption(content, captionId, captionLabels_), 1);
    if (listButton) row->addWidget(listButton);
    v->addSpacing(4);
    v->addLayout(row);
  };
  auto* lineList = ListButton(content, "SB_LineContainer");
  // The popup is looked up by name in `menus_`. The menus must therefore be built before this
  // column, or the button gets a null menu.
  lineList->setMenu(Menu("LinienPopup"));
  hintWidgets_.insert("SB_LineContainer", lineList);
  section("Cap.L_Track", lineList);
  v->addWidget(addValue(0, "SE_Breite", 0.0, 99.99, 2));
  auto* padList = ListButton(content, "SB_LoetaugenContainer");
  padList->setMenu(Menu("LA_Popup"));
  hintWidgets_.insert("SB_LoetaugenContainer", padList);
  section("Cap.L_Pad", padList);
  // The outer diameter and the SMD sizes have a minimum of 0.05. The track width and the drill may
  // go down to 0.
  v->addWidget(addValue(1, "SE_Aussen", 0.05, 99.99, 2));
  v->addWidget(addValue(2, "SE_Innen", 0.0, 99.99, 2));
  auto* smdList = ListButton(content, "SB_SMDContainer");
  smdList->setMenu(Menu("SMD_Popup"));
  hintWidgets_.insert("SB_SMDContainer", smdList);
  section("Cap.L_Smd", smdList);
  v->addWidget(addValue(3, "SE_SMDPad_X", 0.05, 99.99, 2));
  v->addWidget(addValue(4, "SE_SMDPad_Y", 0.05, 99.99, 2));

  section("Cap.L_Grid", nullptr);
  // A text-only button whose menu lists the grid values. It expands to the column's width and uses
  // a slightly smaller font so the value fits.
  gridButton_ = new QToolButton(content);
  gridButton_->setObjectName("SB_Raster");
  gridButton_->setMenu(Menu("RasterPopup"));
  gridButton_->setPopupMode(QToolButton::InstantPopup);
  gridButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  gridButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  QFont mono = gridButton_->font();
  mono.setPointSizeF(mono.pointSizeF() * 0.9);
  gridButton_->setFont(mono);
  hintWidgets_.insert("SB_Raster", gridButton_);
  v->addWidget(gridButton_);

  v->addSpacing(6);
  overview_ = new BoardOverview(content);
  hintWidgets_.insert("SH_Platine", overview_);
  v->addWidget(overview_);
  // The stretch keeps everything at the top of the column when it is taller than its contents.
  v->addStretch(1);
  toolScroll_->setWidget(content);
  return toolPanel_;
}

// A three-row grid. Row 0 holds the unit button in the corner and the horizontal ruler. Row 1
// holds the vertical ruler and the scrolled canvas. Row 2 holds the board tabs and the
// remove-contours button across both columns. Row 1 and column 1 stretch, so the canvas takes all
// the extra space.
QWidget* TForm1::BuildDrawingArea() {
  auto* panel = new QWidget(this);
  panel->setObjectName("Panel4");
  auto* g = new QGridLayout(panel);
  g->setContentsMargins(0, 0, 0, 0);
  g->setSpacing(0);
  unitButton_ = new QToolButton(panel);
  unitButton_->setObjectName("SB_Einheit");
  unitButton_->setFixedSize(20, 20);
  unitButton_->setAutoRaise(true);
  QFont small = unitButton_->font();
  small.setPixelSize(9);
  unitButton_->setFont(small);
  hintWidgets_.insert("SB_Einheit", unitButton_);
  // Switches between mil and mm, starting from the current option.
  connect(unitButton_, &QToolButton::clicked, this, [this] { SetUnitMil(!settings_.options.MIL); });
  hRuler_ = new RulerStrip(Qt::Horizontal, panel);
  vRuler_ = new RulerStrip(Qt::Vertical, panel);
  for (RulerStrip* r : {hRuler_, vRuler_}) {
    // Each marker widget stays hidden and only gives the marker an object name.
    auto* marker = new QWidget(r);  // the markers are drawn by the strip; these name them
    marker->setObjectName(r == hRuler_ ? "HMarker" : "VMarker");
    marker->hide();
  }
  scrollBox_ = new QScrollArea(panel);
  scrollBox_->setObjectName("ScrollBoxEx1");
  scrollBox_->setFrameShape(QFrame::NoFrame);
  // The canvas keeps the size it is given, and the scroll area scrolls over it instead of
  // squeezing it to the viewport.
  scrollBox_->setWidgetResizable(false);
  scrollBox_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scrollBox_->setBackgroundRole(QPalette::Dark);
  canvas_ = new BoardCanvas(scrollBox_);
  scrollBox_->setWidget(canvas_);
  // The viewport's events, such as wheel and mouse events around the canvas, go through this
  // window's `eventFilter` first.
  scrollBox_->viewport()->installEventFilter(this);
  // An 11 by 11 red ring on the canvas marks the origin. It lets mouse events pass, so clicks on
  // it still reach the canvas.
  auto* origin = new QLabel(canvas_);
  origin->setObjectName("K0_Image");
  origin->setFixedSize(11, 11);
  origin->setAttribute(Qt::WA_TransparentForMouseEvents);
  origin->setStyleSheet("QLabel { border: 2px solid #ff4040; border-radius: 5px; background: transparent; }");

  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(0, 0, 0, 0);
  tabs_ = new QTabBar(panel);
  tabs_->setObjectName("TabSet");
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setExpanding(false);
  tabs_->setDrawBase(false);
  tabs_->setContextMenuPolicy(Qt::CustomContextMenu);
  // A right click on another board's tab first switches to that board, so the board menu acts on
  // it. Outside any tab, `tabAt` returns -1 and the menu opens for the board already shown.
  connect(tabs_, &QWidget::customContextMenuRequested, this, [this](QPoint pos) {
    const int tab = tabs_->tabAt(pos);
    if (tab >= 0 && tab != project_.shown) tabs_->setCurrentIndex(tab);
    Menu("PlatinenPopup")->popup(tabs_->mapToGlobal(pos));
  });
  // Ignores an index of -1 (an empty bar), the board already shown and any index past the boards.
  // The order of steps matters: the tool's work in progress ends first, and the old board's view
  // is saved before ShowBoard changes `project_.shown`.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (index < 0 || index == project_.shown || index >= int(project_.boards.size())) return;
    CancelTool();
    StoreViewInBoard();
    ShowBoard(project_, index);
    BoardChanged();
  });
  bottom->addWidget(tabs_, 1);
  // Starts hidden. When clicked, it removes the milling contours shown after an isolation-milling
  // export.
  auto* removeContours = new QPushButton(panel);
  removeContours->setObjectName("B_UmrisseEntfernen");
  removeContours->setProperty("captionId", "Cap.B_UmrisseEntfernen");
  removeContours->hide();
  connect(removeContours, &QPushButton::clicked, this, [this] { CmdRemoveContours(); });
  removeContours_ = removeContours;
  bottom->addWidget(removeContours);

  g->addWidget(unitButton_, 0, 0);
  g->addWidget(hRuler_, 0, 1);
  g->addWidget(vRuler_, 1, 0);
  g->addWidget(scrollBox_, 1, 1);
  g->addLayout(bottom, 2, 0, 1, 2);
  g->setRowStretch(1, 1);
  g->setColumnStretch(1, 1);
  return panel;
}

// Lays out the status bar from left to right: coordinates, the layer panel, a stretching hint
// label, the ground-plane button, the clearance field, the keep-out button, the template buttons
// and the Gerber import button.
QWidget* TForm1::BuildStatusBar() {
  auto* bar = new QFrame(this);
  bar->setObjectName("Statuszeile");
  bar->setFrameShape(QFrame::StyledPanel);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(2, 1, 2, 1);
  h->setSpacing(4);

  auto* coords = new QFrame(bar);
  coords->setObjectName("P_Koordinaten");
  coords->setFrameShape(QFrame::StyledPanel);
  coords->setFrameShadow(QFrame::Sunken);
  coords->setAutoFillBackground(true);
  auto* cl = new QGridLayout(coords);
  cl->setContentsMargins(4, 0, 4, 0);
  cl->setVerticalSpacing(0);
  auto* xCap = new QLabel(coords);
  xCap->setObjectName("L_XCaption");
  xCap->setProperty("captionId", "Cap.XCaption");
  auto* yCap = new QLabel(coords);
  yCap->setObjectName("L_YCaption");
  yCap->setProperty("captionId", "Cap.YCaption");
  captionLabels_ << xCap << yCap;
  // The readout of the zero point fills the labels from the start, so they have their width before
  // the first mouse move.
  coordX_ = new QLabel(QString::fromStdString(ReadoutX({0, 0}, {0, 0}, false)), coords);
  coordX_->setObjectName("L_X");
  coordY_ = new QLabel(QString::fromStdString(ReadoutY({0, 0}, {0, 0}, false)), coords);
  coordY_->setObjectName("L_Y");
  for (QLabel* l : {coordX_, coordY_}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(76);
  }
  cl->addWidget(xCap, 0, 0);
  cl->addWidget(coordX_, 0, 1);
  cl->addWidget(yCap, 1, 0);
  cl->addWidget(coordY_, 1, 1);
  hintWidgets_.insert("P_Koordinaten", coords);
  h->addWidget(coords);

  auto* layers = new QFrame(bar);
  layers->setObjectName("P_Layer");
  layers->setFrameShape(QFrame::StyledPanel);
  layers->setFrameShadow(QFrame::Sunken);
  auto* lg = new QGridLayout(layers);
  lg->setContentsMargins(3, 0, 3, 0);
  lg->setHorizontalSpacing(2);
  lg->setVerticalSpacing(0);
  auto* radios = new QButtonGroup(layers);
  // Each layer gets a radio button and a tool button in the same column. Both carry the 1-based
  // layer number as their tag and button-group id. The radio button sets the active layer, and the
  // tool button toggles that layer.
  for (int i = 0; i < kLayerCount; ++i) {
    auto* rb = new QRadioButton(kLayerCodes[i], layers);
    rb->setObjectName(QString("RB_") + kLayerNames[i]);
    rb->setProperty("tag", i + 1);
    // All the layer radio buttons share one hint id through this property instead of entries in
    // `hintWidgets_`. The layer tool buttons do the same.
    rb->setProperty("hintId", "Hint.RB_Layer");
    radios->addButton(rb, i + 1);
    layerRadios_[size_t(i)] = rb;
    auto* sb = new QToolButton(layers);
    sb->setObjectName(QString("SB_") + kLayerNames[i]);
    sb->setProperty("tag", i + 1);
    sb->setProperty("hintId", "Hint.SB_Layer");
    sb->setAutoRaise(true);
    sb->setIconSize(QSize(16, 16));
    sb->setFixedSize(20, 20);
    layerButtons_[size_t(i)] = sb;
    lg->addWidget(rb, 0, i);
    lg->addWidget(sb, 1, i, Qt::AlignHCenter);
    const int layer = i + 1;
    connect(rb, &QRadioButton::clicked, this, [this, layer] { CmdSetActiveLayer(layer); });
    connect(sb, &QToolButton::clicked, this, [this, layer] { CmdToggleLayer(layer); });
  }
  // What the layers mean, beside their buttons.
  auto* info = new QToolButton(layers);
  info->setObjectName("SB_LayerInfo");
  info->setText("?");
  info->setAutoRaise(true);
  info->setFixedWidth(16);
  hintWidgets_.insert("SB_LayerInfo", info);
  connect(info, &QToolButton::clicked, this, [this] { RunCommand("LayerInfo"); });
  // The "?" button spans both rows in the column just after the last layer.
  lg->addWidget(info, 0, kLayerCount, 2, 1);
  h->addWidget(layers);

  hintLabel_ = new QLabel(bar);
  hintLabel_->setObjectName("L_Hilfetext");
  hintLabel_->setWordWrap(true);
  hintLabel_->setMinimumWidth(120);
  // With the width policy Ignored, a long hint wraps instead of widening the status bar.
  hintLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  h->addWidget(hintLabel_, 1);

  groundButton_ = new QToolButton(bar);
  groundButton_->setObjectName("SB_AutoMasse");
  groundButton_->setCheckable(true);
  groundButton_->setAutoRaise(true);
  groundButton_->setIcon(MakeIcon("ground"));
  groundButton_->setIconSize(QSize(20, 20));
  hintWidgets_.insert("SB_AutoMasse", groundButton_);
  // `clicked` passes the button's new checked state. That state turns the active ground plane on
  // or off, and then everything shown is refreshed.
  connect(groundButton_, &QToolButton::clicked, this, [this](bool on) {
    SetActiveGroundPlane(project_, on);
    BoardChanged();
  });
  h->addWidget(groundButton_);
  clearanceEdit_ = new TVurSpinEdit(bar);
  clearanceEdit_->setObjectName("SE_FreistanzOffset");
  clearanceEdit_->SetMin(0.0);
  // The clearance range is 0 to 5 in steps of 0.1. The two decimals still show values between
  // those steps.
  clearanceEdit_->SetMax(5.0);
  clearanceEdit_->SetStep(0.1);
  clearanceEdit_->SetNachkommaStellen(2);  // a selection's clearance such as 0.25 mm shows exactly
  clearanceEdit_->SetMitEinheit(true);
  clearanceEdit_->setFixedWidth(92);
  hintWidgets_.insert("SE_FreistanzOffset", clearanceEdit_);
  h->addWidget(clearanceEdit_);
  auto* keepOut = new QToolButton(bar);
  keepOut->setObjectName("SB_Sperrflaeche");
  keepOut->setCheckable(true);
  keepOut->setAutoRaise(true);
  keepOut->setIcon(MakeIcon("keepout"));
  keepOut->setIconSize(QSize(20, 20));
  hintWidgets_.insert("SB_Sperrflaeche", keepOut);
  h->addWidget(keepOut);
  h->addWidget(BuildTemplateButtons(bar));
  auto* gerber = new QToolButton(bar);
  gerber->setObjectName("Button2");
  gerber->setAutoRaise(true);
  gerber->setIcon(MakeIcon("gerber_import"));
  gerber->setIconSize(QSize(20, 20));
  hintWidgets_.insert("Button2", gerber);
  // The button runs whatever is registered under "GerberImport" in the command map, the same as
  // running that command by name.
  connect(gerber, &QToolButton::clicked, this, [this] { RunCommand("GerberImport"); });
  h->addWidget(gerber);
  return bar;
}

}  // namespace tf::app
