/*
 * Implements the G-code dialog and its board preview. TGcodeDlg lays out job, tool, through-cut
 * and machine groups beside the preview, a time estimate, a progress bar and buttons. The buttons
 * only emit signals; the owner does the work and reads the settings through Choices. SetChoices
 * and Choices convert between the controls and a GcodeJobSet, and profile_ carries the profile
 * values that have no control through that round trip. Long jobs run inside BeginWork and EndWork,
 * with repeated Progress calls that pump the event loop so Abort can set aborted_.
 */
#include "app/dialogs/gcode_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui_text.h"
#include "view/renderer.h"
#include "view/view_mapping.h"

namespace tf::app {

GcodePreview::GcodePreview(QWidget* parent) : QWidget(parent) {
  setObjectName("P_Vorschau");
  setMinimumSize(420, 320);
}

// Only the pointer to the board is kept, so the board must stay alive while the preview can paint.
// Its settings are copied so ground planes can be cleared without touching the board.
void GcodePreview::Show(const TPlatine* board, const ColorScheme& scheme, Paths paths) {
  board_ = board;
  // A null board keeps the previous settings copy, and paintEvent then draws only the grey
  // background.
  if (board) {
    settings_ = *board;
    settings_.GroundPlaneLayers = {};
  }
  scheme_ = scheme;
  paths_ = std::move(paths);
  update();
}

void GcodePreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::darkGray);
  if (!board_) return;
  // Board sizes are clamped to 1 so an empty board does not divide by zero.
  const double w = std::max(1, board_->SizeX), h = std::max(1, board_->SizeY);
  // The scale fits the whole board with 5-pixel margins. For example, a 430×330 widget and a
  // 1000×500 board give min(420/1000, 320/500) = min(0.42, 0.64) = 0.42.
  const double scale = std::min((width() - 10) / w, (height() - 10) / h);
  // The offsets centre the scaled board. With the numbers above, the horizontal offset is (430 -
  // 1000*0.42)/2 = 5.
  const DeviceMap map = IsotropicMap(scale, {0, float(-h)}, (width() - w * scale) / 2, (height() + h * scale) / 2);
  RenderJob job;
  job.board = &settings_;
  job.objects = &board_->Objects;
  job.scheme = scheme_;
  // Grid, drawing area and selection highlighting are turned off, so only the board's contents lie
  // under the paths.
  job.grid.visible = false;
  job.drawingArea = false;
  job.options.ignoreSelection = true;
  PaintBoard(p, map, job, rect());
  // A single-point path is drawn as a 2-pixel dot. Longer paths are drawn as open polylines, and
  // empty ones draw nothing.
  auto draw = [&](const std::vector<std::vector<TFloatPoint>>& lines) {
    for (const auto& l : lines) {
      if (l.size() == 1) {
        p.drawEllipse(map.Map(l[0]), 2, 2);
        continue;
      }
      QPolygonF poly;
      for (const TFloatPoint& q : l) poly << map.Map(q);
      p.drawPolyline(poly);
    }
  };
  // With antialiasing off and zero-width cosmetic pens, paths stay one pixel thick at any scale.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(QColor(255, 255, 0), 0, Qt::DashLine));
  // Air moves are drawn first, so cuts lie on top where the two overlap.
  draw(paths_.air);
  p.setPen(QPen(Qt::white, 0));
  draw(paths_.cuts);
}

namespace {

QDoubleSpinBox* Spin(const char* name, double lo, double hi, double step, int decimals, QWidget* parent) {
  auto* s = new QDoubleSpinBox(parent);
  s->setObjectName(name);
  s->setRange(lo, hi);
  s->setSingleStep(step);
  s->setDecimals(decimals);
  return s;
}

}  // namespace

TGcodeDlg::TGcodeDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("TGcodeDlg");
  setWindowTitle(T("Gcode.Caption"));
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  top->addLayout(left);

  auto* jobs = new QGroupBox(T("Gcode.Jobs"), this);
  auto* jl = new QVBoxLayout(jobs);
  // The lambda assigns through the pointer reference, so each call fills the member named in its
  // first argument.
  auto check = [&](QCheckBox*& c, const char* name, const char* text, QLayout* l) {
    c = new QCheckBox(T(text), this);
    c->setObjectName(name);
    l->addWidget(c);
  };
  check(isoC1_, "CB_IsoC1", "Gcode.JobIsoC1", jl);
  check(isoC2_, "CB_IsoC2", "Gcode.JobIsoC2", jl);
  check(clearing_, "CB_Clearing", "Gcode.JobClearing", jl);
  check(drill_, "CB_Drill", "Gcode.JobDrill", jl);
  check(outline_, "CB_Outline", "Gcode.JobOutline", jl);
  mirror_ = new QComboBox(this);
  mirror_->setObjectName("CB_Mirror");
  // Index 0 is horizontal and index 1 is vertical. Choices and SetChoices rely on this order when
  // mapping GcodeMirror.
  mirror_->addItems({T("Gcode.MirrorH"), T("Gcode.MirrorV")});
  auto* ml = new QFormLayout;
  ml->addRow(T("Gcode.Mirror"), mirror_);
  jl->addLayout(ml);
  left->addWidget(jobs);

  auto* tool = new QGroupBox(T("Gcode.Tool"), this);
  auto* tl = new QFormLayout(tool);
  endMill_ = new QRadioButton(T("Gcode.EndMill"), this);
  endMill_->setObjectName("RB_EndMill");
  vBit_ = new QRadioButton(T("Gcode.VBit"), this);
  vBit_->setObjectName("RB_VBit");
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(vBit_);
  kinds->addWidget(endMill_);
  tl->addRow(kinds);
  // Spin takes the range, the step and the decimals. For example, the diameter runs from 0.01 to 6
  // in steps of 0.05, shown with 3 decimals.
  diameter_ = Spin("SE_Durchmesser", 0.01, 6, 0.05, 3, this);
  tip_ = Spin("SE_Spitze", 0, 2, 0.01, 3, this);
  angle_ = Spin("SE_Winkel", 1, 179, 5, 1, this);
  depth_ = Spin("SE_Tiefe", 0.005, 5, 0.01, 3, this);
  stepDown_ = Spin("SE_Zustellung", 0, 5, 0.05, 3, this);
  passes_ = new QSpinBox(this);
  passes_->setObjectName("SE_Durchgaenge");
  passes_->setRange(1, 10);
  overlap_ = Spin("SE_Ueberlappung", 0, 99, 5, 0, this);
  climb_ = new QCheckBox(T("Gcode.Climb"), this);
  climb_->setObjectName("CB_Gleichlauf");
  width_ = new QLabel(this);
  width_->setObjectName("L_Breite");
  tl->addRow(T("Gcode.Diameter"), diameter_);
  tl->addRow(T("Gcode.Tip"), tip_);
  tl->addRow(T("Gcode.Angle"), angle_);
  tl->addRow(T("Gcode.Depth"), depth_);
  tl->addRow(T("Gcode.StepDownLabel"), stepDown_);
  tl->addRow(T("Gcode.PassesLabel"), passes_);
  tl->addRow(T("Gcode.OverlapLabel"), overlap_);
  tl->addRow(climb_);
  tl->addRow(width_);
  left->addWidget(tool);

  auto* through = new QGroupBox(T("Gcode.Through"), this);
  auto* hl = new QFormLayout(through);
  throughTool_ = Spin("SE_Fraeser", 0.1, 6, 0.1, 2, this);
  throughDepth_ = Spin("SE_Plattentiefe", 0.1, 10, 0.1, 2, this);
  tabs_ = new QSpinBox(this);
  tabs_->setObjectName("SE_Stege");
  tabs_->setRange(0, 50);
  tabWidth_ = Spin("SE_Stegbreite", 0, 20, 0.5, 2, this);
  tabHeight_ = Spin("SE_Steghoehe", 0, 5, 0.1, 2, this);
  hl->addRow(T("Gcode.ThroughTool"), throughTool_);
  hl->addRow(T("Gcode.ThroughDepth"), throughDepth_);
  hl->addRow(T("Gcode.Tabs"), tabs_);
  hl->addRow(T("Gcode.TabWidthLabel"), tabWidth_);
  hl->addRow(T("Gcode.TabHeightLabel"), tabHeight_);
  auto* refRow = new QHBoxLayout;
  const char* refTexts[4] = {"UmrissDlg.TopLeft", "UmrissDlg.TopRight", "UmrissDlg.BottomLeft", "UmrissDlg.BottomRight"};
  const char* refNames[4] = {"CB_RefOL", "CB_RefOR", "CB_RefUL", "CB_RefUR"};
  // refs_ is filled top-left, top-right, bottom-left, bottom-right, and Choices and SetChoices
  // copy that index order one to one into refHoles.
  for (int i = 0; i < 4; ++i) check(refs_[size_t(i)], refNames[i], refTexts[i], refRow);
  hl->addRow(T("Gcode.Refs"), refRow);
  left->addWidget(through);

  auto* machine = new QGroupBox(T("Gcode.Machine"), this);
  auto* mfl = new QFormLayout(machine);
  dialect_ = new QComboBox(this);
  dialect_->setObjectName("CB_Dialekt");
  // The item order must match the GcodeDialect values, because Choices casts the index straight to
  // GcodeDialect.
  dialect_->addItems({"GRBL 1.1", "LinuxCNC", "Marlin"});
  feed_ = Spin("SE_Vorschub", 1, 10000, 10, 0, this);
  plunge_ = Spin("SE_Eintauchen", 1, 10000, 10, 0, this);
  spindle_ = Spin("SE_Drehzahl", 1, 100000, 1000, 0, this);
  // The check row is added first, and the next four rows are inserted at 0–3 above it, so it ends
  // up below the spindle speed.
  check(fileEach_, "CB_DateiJeWerkzeug", "Gcode.ToolChangeFiles", mfl);
  mfl->insertRow(0, T("Gcode.Dialect"), dialect_);
  mfl->insertRow(1, T("Gcode.FeedLabel"), feed_);
  mfl->insertRow(2, T("Gcode.PlungeLabel"), plunge_);
  mfl->insertRow(3, T("Gcode.SpindleLabel"), spindle_);
  auto* profiles = new QHBoxLayout;
  auto* exportProfile = new QPushButton(T("Gcode.ExportProfile"), this);
  exportProfile->setObjectName("B_ProfilExport");
  auto* importProfile = new QPushButton(T("Gcode.ImportProfile"), this);
  importProfile->setObjectName("B_ProfilImport");
  profiles->addWidget(exportProfile);
  profiles->addWidget(importProfile);
  mfl->addRow(profiles);
  left->addWidget(machine);

  auto* right = new QVBoxLayout;
  top->addLayout(right, 1);
  preview_ = new GcodePreview(this);
  right->addWidget(preview_, 1);
  estimate_ = new QLabel(this);
  estimate_->setObjectName("L_Zeit");
  right->addWidget(estimate_);
  auto* work = new QHBoxLayout;
  bar_ = new QProgressBar(this);
  bar_->setObjectName("ProgressBar");
  // The bar counts in thousandths, so Progress can map a fraction from 0 to 1 onto it.
  bar_->setRange(0, 1000);
  abort_ = new QPushButton(T("Gcode.Abort"), this);
  abort_->setObjectName("B_Abbrechen");
  abort_->setEnabled(false);
  work->addWidget(bar_, 1);
  work->addWidget(abort_);
  right->addLayout(work);
  auto* buttons = new QHBoxLayout;
  preview_button_ = new QPushButton(T("Gcode.Preview"), this);
  preview_button_->setObjectName("B_Vorschau");
  verify_ = new QPushButton(T("Gcode.Verify"), this);
  verify_->setObjectName("B_Pruefen");
  write_ = new QPushButton(T("Gcode.Write"), this);
  write_->setObjectName("B_Schreiben");
  write_->setDefault(true);
  auto* close = new QPushButton(T("App.Close"), this);
  close->setObjectName("B_Schliessen");
  for (QPushButton* b : {preview_button_, verify_, write_, close}) buttons->addWidget(b);
  right->addLayout(buttons);

  connect(preview_button_, &QPushButton::clicked, this, &TGcodeDlg::PreviewRequested);
  connect(verify_, &QPushButton::clicked, this, &TGcodeDlg::VerifyRequested);
  connect(write_, &QPushButton::clicked, this, &TGcodeDlg::WriteRequested);
  connect(exportProfile, &QPushButton::clicked, this, &TGcodeDlg::ExportProfileRequested);
  connect(importProfile, &QPushButton::clicked, this, &TGcodeDlg::ImportProfileRequested);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The button only sets a flag. The running job has to poll Aborted, and the flag can change only
  // while Progress pumps events.
  connect(abort_, &QPushButton::clicked, this, [this] { aborted_ = true; });
  // Only the controls that change the enabled states or the tool-width label are connected to
  // Refresh.
  for (QRadioButton* r : {endMill_, vBit_}) connect(r, &QRadioButton::toggled, this, &TGcodeDlg::Refresh);
  for (QDoubleSpinBox* s : {diameter_, tip_, angle_, depth_})
    connect(s, &QDoubleSpinBox::valueChanged, this, &TGcodeDlg::Refresh);
  connect(isoC2_, &QCheckBox::toggled, this, &TGcodeDlg::Refresh);
  // The initial values come from a default-constructed GcodeJobSet. SetChoices ends in Refresh, so
  // the enabled states and the width label are set as well.
  SetChoices(GcodeJobSet{});
}

void TGcodeDlg::Refresh() {
  const bool v = vBit_->isChecked();
  diameter_->setEnabled(!v);
  tip_->setEnabled(v);
  angle_->setEnabled(v);
  mirror_->setEnabled(isoC2_->isChecked());
  const GcodeJobSet c = Choices();
  // The width is computed from the tool and depth exactly as Choices returns them, and shown with
  // three decimals.
  width_->setText(T("Gcode.WidthAt", {QString::number(ToolWidthAt(c.base.tool, c.base.depth), 'f', 3).toStdString()}));
}

GcodeJobSet TGcodeDlg::Choices() const {
  GcodeJobSet s;
  s.isoC1 = isoC1_->isChecked();
  s.isoC2 = isoC2_->isChecked();
  s.clearing = clearing_->isChecked();
  s.drill = drill_->isChecked();
  s.outline = outline_->isChecked();
  s.bottomMirror = mirror_->currentIndex() == 1 ? GcodeMirror::Vertical : GcodeMirror::Horizontal;
  GcodeOptions& o = s.base;
  o.tool.kind = vBit_->isChecked() ? ToolKind::VBit : ToolKind::EndMill;
  o.tool.diameter = diameter_->value();
  o.tool.tip = tip_->value();
  o.tool.angle = angle_->value();
  o.depth = depth_->value();
  o.stepDown = stepDown_->value();
  o.passes = passes_->value();
  o.overlap = overlap_->value();
  o.climb = climb_->isChecked();
  for (size_t i = 0; i < 4; ++i) o.refHoles[i] = refs_[i]->isChecked();
  o.tabs = tabs_->value();
  o.tabWidth = tabWidth_->value();
  o.tabHeight = tabHeight_->value();
  // The stored profile is copied first so fields with no control keep their values. The fields the
  // dialog shows then overwrite it.
  o.profile = profile_;
  o.profile.dialect = GcodeDialect(dialect_->currentIndex());
  o.profile.feed = feed_->value();
  o.profile.plungeFeed = plunge_->value();
  o.profile.spindle = spindle_->value();
  o.profile.toolChangeFiles = fileEach_->isChecked();
  // The through-cut tool is always an end mill; only its diameter comes from a control.
  s.throughTool.kind = ToolKind::EndMill;
  s.throughTool.diameter = throughTool_->value();
  s.throughDepth = throughDepth_->value();
  return s;
}

void TGcodeDlg::SetChoices(const GcodeJobSet& s) {
  isoC1_->setChecked(s.isoC1);
  isoC2_->setChecked(s.isoC2);
  clearing_->setChecked(s.clearing);
  drill_->setChecked(s.drill);
  outline_->setChecked(s.outline);
  mirror_->setCurrentIndex(s.bottomMirror == GcodeMirror::Vertical ? 1 : 0);
  const GcodeOptions& o = s.base;
  (o.tool.kind == ToolKind::VBit ? vBit_ : endMill_)->setChecked(true);
  diameter_->setValue(o.tool.diameter);
  tip_->setValue(o.tool.tip);
  angle_->setValue(o.tool.angle);
  depth_->setValue(o.depth);
  stepDown_->setValue(o.stepDown);
  passes_->setValue(o.passes);
  overlap_->setValue(o.overlap);
  climb_->setChecked(o.climb);
  for (size_t i = 0; i < 4; ++i) refs_[i]->setChecked(o.refHoles[i]);
  tabs_->setValue(o.tabs);
  tabWidth_->setValue(o.tabWidth);
  tabHeight_->setValue(o.tabHeight);
  // The whole profile is kept so that Choices can return the fields that have no control.
  profile_ = o.profile;
  dialect_->setCurrentIndex(int(o.profile.dialect));
  feed_->setValue(o.profile.feed);
  plunge_->setValue(o.profile.plungeFeed);
  spindle_->setValue(o.profile.spindle);
  fileEach_->setChecked(o.profile.toolChangeFiles);
  throughTool_->setValue(s.throughTool.diameter);
  throughDepth_->setValue(s.throughDepth);
  // Refresh is called explicitly because a setter emits no signal when its value is unchanged, and
  // the enabled states and width label must still match the new values.
  Refresh();
}

void TGcodeDlg::BeginWork() {
  aborted_ = false;
  abort_->setEnabled(true);
  // The run buttons are disabled for the whole job, so the event processing in Progress cannot
  // start a second one.
  for (QPushButton* b : {write_, verify_, preview_button_}) b->setEnabled(false);
  bar_->setValue(0);
}

void TGcodeDlg::Progress(double fraction) {
  // The fraction is clamped to 0–1 and truncated to thousandths; for example, 0.4567 becomes 456.
  const int v = int(std::clamp(fraction, 0.0, 1.0) * 1000);
  // The bar moves only when it advances by more than 10 thousandths or goes back, which limits
  // repaints. From 456, values up to 466 are skipped and 467 is shown.
  if (v > bar_->value() + 10 || v < bar_->value()) bar_->setValue(v);
  QApplication::processEvents();  // Abort stays clickable
}

void TGcodeDlg::EndWork() {
  abort_->setEnabled(false);
  for (QPushButton* b : {write_, verify_, preview_button_}) b->setEnabled(true);
  // An aborted job leaves the bar empty, and a finished one leaves it full.
  bar_->setValue(aborted_ ? 0 : 1000);
}

void TGcodeDlg::SetEstimate(const QString& text) { estimate_->setText(text); }

}  // namespace tf::app
