/*
 * Lays out the design rule check switches, running the check and listing what it finds. A single
 * table drives building the switches, SetLimits and Limits. Run copies the shown board's objects
 * and settings into a shared Job, disables the run buttons, sets a busy cursor and installs an
 * application-wide filter so Escape can stop the run. A worker QThread runs the check and reports
 * progress through queued calls. When the thread ends, Finish undoes that state and, unless Clear
 * discarded the job, lists the findings and selects every line so the board marks them.
 */
#include "app/panels/drc_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <atomic>

#include "app/ui_text.h"
#include "app/vur_spin_edit.h"
#include "util/rounding.h"

namespace tf::app {

namespace {

// The eleven switches in the panel's order, with their limits where they have one.
struct CheckField {
  const char* box;
  const char* edit;  // nullptr: a switch only
  // Pointers to members let one loop read and write any field; `value` is null exactly where
  // `edit` is.
  bool DrcLimits::*on;
  int32_t DrcLimits::*value;
};
// The index is shared by kGroupOf, checks_ and the build order, so entries cannot be reordered
// alone. The first seven have an edit.
constexpr CheckField kFields[11] = {
    {"CB_KupferAbstand", "SE_Kupfer", &DrcLimits::Kupfer, &DrcLimits::WKupfer},
    {"CB_BohrAbstand", "SE_Bohrungen", &DrcLimits::Bohrungen, &DrcLimits::WBohrungen},
    {"CB_BohrMin", "SE_BohrMin", &DrcLimits::BohrMin, &DrcLimits::WBohrMin},
    {"CB_BohrMax", "SE_BohrMax", &DrcLimits::BohrMax, &DrcLimits::WBohrMax},
    {"CB_TrackMin", "SE_TrackMin", &DrcLimits::TrackMin, &DrcLimits::WTrackMin},
    {"CB_RingMin", "SE_RingMin", &DrcLimits::RingMin, &DrcLimits::WRingMin},
    {"CB_BestMin", "SE_BestMin", &DrcLimits::BestMin, &DrcLimits::WBestMin},
    {"CB_SilkOnPad", nullptr, &DrcLimits::SilkOnPad, nullptr},
    {"CB_HoleOnSMD", nullptr, &DrcLimits::HoleOnSMD, nullptr},
    {"CB_PadOhneLS", nullptr, &DrcLimits::PadOhneLS, nullptr},
    {"CB_LSFremd", nullptr, &DrcLimits::LSFremd, nullptr},
};
// Group of each field: minimum distance, min/max, miscellaneous.
constexpr int kGroupOf[11] = {0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2};
// Catalogue ids of the group captions, indexed by the values in kGroupOf.
constexpr const char* kGroups[3] = {"Cap.GB_Abstand", "Cap.GB_MinMax", "Cap.GB_Sonstiges"};

// Item data role that holds a finding's layer number; 1 to 7 give a coloured square.
constexpr int kLayerRole = Qt::UserRole + 1;

// A list line: the text at x = 16 and the layer's colour in a small square at the left.
class ErrorLineDelegate : public QStyledItemDelegate {
 public:
  // Keeps references to the panel's colour array and background, so SetLayerColors shows on the
  // next repaint without a new delegate. The panel owns the list that owns the delegate, so the
  // referenced members outlive it.
  ErrorLineDelegate(const std::array<uint32_t, 7>& colors, const uint32_t& background, QObject* parent)
      : QStyledItemDelegate(parent), colors_(colors), background_(background) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QRect r = option.rect;
    p->fillRect(r, selected ? option.palette.highlight() : option.palette.base());
    p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    p->drawText(r.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, index.data().toString());
    // A white 13 x 13 square, centred vertically at the left edge. Inset by 2 it leaves a 9 x 9
    // box, filled with the layer colour and outlined in the background colour.
    const QRect square(r.left(), r.top() + (r.height() - 13) / 2, 13, 13);
    p->fillRect(square, Qt::white);
    const int layer = index.data(kLayerRole).toInt();
    // Layer 1 uses colors_[0] and layer 7 uses colors_[6]; any other value, such as 0, is filled
    // white.
    const QColor fill = layer >= 1 && layer <= 7 ? ToColor(colors_[size_t(layer - 1)]) : QColor(Qt::white);
    p->setPen(ToColor(background_));
    p->setBrush(fill);
    p->drawRect(square.adjusted(2, 2, -2, -2));
  }

 private:
  // Unpacks 0x00BBGGRR: 0x000000FF gives pure red and 0x00FF0000 gives pure blue.
  static QColor ToColor(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
  const std::array<uint32_t, 7>& colors_;
  const uint32_t& background_;
};

}  // namespace

// One run: the copy of the board it checks and what it found. Shared with the worker thread.
struct DrcPanel::Job {
  // The thread reads only this copy, so the live board can be edited while the check runs.
  ObjectList objects;
  BoardSettings board;
  DrcLimits limits;
  IntRect area;
  DrcResult result;
  // Written on the GUI thread by Escape, Clear and the destructor, and polled by the worker
  // through options.cancel.
  std::atomic<bool> abort{false};
  bool discard = false;  // set on the GUI thread: the findings are no longer wanted
  // The last percent forwarded. A repeated value posts no further event to the GUI thread.
  std::atomic<int> lastPercent{-1};
  // The thread deletes itself once it has finished, so this pointer is only valid while the run
  // lasts.
  QThread* thread = nullptr;
};

DrcPanel::DrcPanel(TProjekt& project, const ViewState& view, QWidget* parent)
    : QWidget(parent), project_(project), view_(view) {
  setObjectName("TDRC_Dlg");
  Build();
  // Runs after Build, because it writes into the check boxes and edits that Build creates.
  SetLimits(DrcLimits{});
}

DrcPanel::~DrcPanel() {
  if (job_) {
    job_->abort = true;
    // The worker still reads the Job, so the panel stops it and waits. The worker's own shared_ptr
    // keeps the Job alive until then.
    job_->thread->wait();
  }
}

void DrcPanel::Build() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* close = new QToolButton(this);
  close->setObjectName("SB_DRCFenster");
  close->setAutoRaise(true);
  close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  connect(close, &QToolButton::clicked, this, &DrcPanel::closeRequested);
  column->addWidget(close, 0, Qt::AlignRight);
  QGridLayout* grids[3];
  for (int g = 0; g < 3; ++g) {
    auto* box = new QGroupBox(T(kGroups[g]), this);
    grids[g] = new QGridLayout(box);
    grids[g]->setContentsMargins(4, 2, 4, 2);
    grids[g]->setVerticalSpacing(1);
    column->addWidget(box);
  }
  // Each field goes on the next row of its group. A switch without an edit spans both columns.
  for (size_t i = 0; i < 11; ++i) {
    QGridLayout* grid = grids[kGroupOf[i]];
    const int row = grid->rowCount();
    auto* box = new QCheckBox(T((std::string("Cap.") + kFields[i].box).c_str()), this);
    box->setObjectName(kFields[i].box);
    checks_[i].box = box;
    grid->addWidget(box, row, 0, 1, kFields[i].edit ? 1 : 2);
    if (!kFields[i].edit) continue;
    auto* edit = new TVurSpinEdit(this);
    edit->setObjectName(kFields[i].edit);
    edit->SetMin(0.0);
    edit->SetMax(99.99);
    edit->SetStep(0.01);
    edit->SetNachkommaStellen(2);
    edit->SetMitEinheit(true);
    edit->setFixedWidth(86);
    checks_[i].value = edit;
    grid->addWidget(edit, row, 1);
  }
  auto* buttons = new QHBoxLayout();
  complete_ = new QPushButton(T("Cap.B_Komplett"), this);
  complete_->setObjectName("B_Komplett");
  window_ = new QPushButton(T("Cap.B_Fenster"), this);
  window_->setObjectName("B_Fenster");
  buttons->addWidget(complete_);
  buttons->addWidget(window_);
  column->addLayout(buttons);
  progressCaption_ = new QLabel(this);
  progressCaption_->setObjectName("L_Fortschritt");
  column->addWidget(progressCaption_);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("PB_Fortschritt");
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(12);
  column->addWidget(progress_);
  list_ = new QListWidget(this);
  list_->setObjectName("LB_Errors");
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setItemDelegate(new ErrorLineDelegate(layerColors_, background_, list_));
  list_->setUniformItemSizes(true);
  column->addWidget(list_, 1);
  selectAll_ = new QPushButton(T("Cap.B_SelectAll"), this);
  selectAll_->setObjectName("B_SelectAll");
  selectAll_->setEnabled(false);
  column->addWidget(selectAll_);

  connect(complete_, &QPushButton::clicked, this, [this] { Run(false); });
  connect(window_, &QPushButton::clicked, this, [this] { Run(true); });
  connect(selectAll_, &QPushButton::clicked, this, [this] { list_->selectAll(); });
  // Each selection change repaints the markers. Clear and Finish block this signal during bulk
  // changes and emit it once afterwards.
  connect(list_, &QListWidget::itemSelectionChanged, this, &DrcPanel::markersChanged);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    const int row = list_->row(item);
    // The row test guards against a list whose length differs from findings_. Nothing happens when
    // no board is shown or DrcZoomRect gives no rectangle.
    if (row < 0 || size_t(row) >= findings_.size() || !project_.Shown()) return;
    IntRect r;
    if (DrcZoomRect(findings_[size_t(row)], project_.working, r)) emit zoomRequested(r);
  });
}

void DrcPanel::SetLimits(const DrcLimits& l) {
  for (size_t i = 0; i < 11; ++i) {
    checks_[i].box->setChecked(l.*kFields[i].on);
    // Limits are kept as integers in hundredths: 25 shows as 0.25.
    if (checks_[i].value) checks_[i].value->SetValue(double(l.*kFields[i].value) / 100.0);
  }
}

DrcLimits DrcPanel::Limits() const {
  DrcLimits l;
  for (size_t i = 0; i < 11; ++i) {
    l.*kFields[i].on = checks_[i].box->isChecked();
    // Rounded back to hundredths, so 0.254 stores 25 and the largest entry, 99.99, stores 9999.
    if (checks_[i].value) l.*kFields[i].value = RoundI(checks_[i].value->Value() * 100);
  }
  return l;
}

void DrcPanel::SetMil(bool mil) {
  for (Check& c : checks_)
    if (c.value) c.value->SetMil(mil);
}

void DrcPanel::SetLayerColors(const std::array<uint32_t, 7>& colors, uint32_t background) {
  layerColors_ = colors;
  background_ = background;
  list_->viewport()->update();
}

void DrcPanel::Clear() {
  // Clearing during a run only asks the run to stop. Finish still runs when the thread ends and
  // then, seeing discard, leaves the list empty.
  if (job_) job_->discard = true;  // a run still going belongs to what was shown before
  Abort();
  findings_.clear();
  {
    const QSignalBlocker block(list_);
    // Blocked so the clear emits markersChanged only once, at the end.
    list_->clear();
  }
  progress_->setValue(0);
  progressCaption_->clear();
  selectAll_->setEnabled(false);
  emit markersChanged();
}

void DrcPanel::BoardShown(const void* board) {
  // Only the pointer is compared, so showing the same board again keeps its results.
  if (board == board_) return;
  board_ = board;
  Clear();
}

void DrcPanel::Abort() {
  if (job_) job_->abort = true;
}

void DrcPanel::Run(bool window) {
  // Only one run at a time, and only while a board is shown.
  if (job_ || !project_.Shown()) return;
  // job_ is empty here, so this Clear discards nothing and only empties the list.
  Clear();
  auto job = std::make_shared<Job>();
  job->board = project_.working;
  job->limits = Limits();
  job->area = window ? DrcWindowArea(view_.zoom, view_.hpos, view_.vpos, view_.clientWidth, view_.clientHeight)
                     : DrcCompleteArea(project_.working);
  // The check marks objects as it goes; it works on its own copy so the board stays editable.
  ObjectList& source = project_.Objects();
  job->objects.reserve(source.size());
  // CopyMark is saved and put back around CopyObject so that copying leaves the source unchanged.
  // The copy then drops its connections, pad pointers and selection before the thread sees it.
  for (auto& o : source) {
    const uint8_t mark = o->CopyMark;
    auto copy = CopyObject(*o);
    o->CopyMark = mark;
    copy->ConnectionList.clear();
    copy->FromPad = copy->ToPad = nullptr;
    copy->Selected = 0;
    job->objects.push_back(std::move(copy));
  }
  job_ = job;
  // Ties the coming results to this board, so a BoardShown call for the same board keeps them.
  board_ = project_.Shown();
  ShowProgress(0, T("Drc.Running"));
  complete_->setEnabled(false);
  window_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // The application-wide filter lets Escape stop the run even when focus is elsewhere.
  qApp->installEventFilter(this);
  timer_.start();

  DrcOptions options;
  options.cancel = [job] { return job->abort.load(); };
  // Runs on the worker thread. exchange skips a percent already sent, and the bar is set through a
  // queued call on the GUI thread; with `this` as context, the call is dropped if the panel is
  // gone.
  options.progress = [this, job](int percent, const Message&) {
    if (job->lastPercent.exchange(percent) == percent) return;
    QMetaObject::invokeMethod(this, [this, percent] { progress_->setValue(percent); }, Qt::QueuedConnection);
  };
  // The lambda holds its own reference to the Job, so the Job stays alive after Finish resets
  // job_.
  job->thread = QThread::create([job, options] {
    job->result = RunDrc(job->objects, job->board, job->limits, job->area, options);
  });
  // finished is emitted from the worker thread, so Finish runs queued on the GUI thread once the
  // thread is done.
  connect(job->thread, &QThread::finished, this, &DrcPanel::Finish);
  connect(job->thread, &QThread::finished, job->thread, &QObject::deleteLater);
  job->thread->start();
}

void DrcPanel::Finish() {
  // job_ is emptied first, so Running() is false and Run accepts a new check from this point on.
  std::shared_ptr<Job> job = std::move(job_);
  job_.reset();
  lastRunMs_ = timer_.elapsed();
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  complete_->setEnabled(true);
  window_->setEnabled(true);
  // A discarded run only gets its buttons, cursor and filter back; the list that Clear emptied
  // stays empty.
  if (!job || job->discard) return;
  findings_ = std::move(job->result.findings);
  {
    const QSignalBlocker block(list_);
    // Repaints stay off while the items are added. Blocked signals keep selectAll from emitting a
    // markersChanged per item; the signal is emitted once below.
    list_->setUpdatesEnabled(false);
    for (const DrcFinding& f : findings_) {
      auto* item = new QListWidgetItem(T(f.text), list_);
      item->setData(kLayerRole, f.layer);
    }
    list_->selectAll();
    list_->setUpdatesEnabled(true);
  }
  ShowProgress(100, T(job->result.caption));
  // A run that stopped early still lists what it found, and its reason appears in a message.
  if (!job->result.stopped.empty()) ShowMessage(this, QMessageBox::Warning, "DRC", T(job->result.stopped));
  selectAll_->setEnabled(!findings_.empty());
  emit markersChanged();
  emit finished();
}

void DrcPanel::ShowProgress(int percent, const QString& caption) {
  progress_->setValue(percent);
  progressCaption_->setText(caption);
}

std::vector<const DrcFinding*> DrcPanel::SelectedFindings() const {
  std::vector<const DrcFinding*> out;
  // A hidden panel hands out no findings, so the board marks nothing.
  if (!isVisible()) return out;
  // Bounded by both sizes in case the list and findings_ ever differ in length.
  for (int i = 0; i < list_->count() && size_t(i) < findings_.size(); ++i)
    if (list_->item(i)->isSelected()) out.push_back(&findings_[size_t(i)]);
  return out;
}

bool DrcPanel::eventFilter(QObject* watched, QEvent* e) {
  // Only while a check runs, Escape anywhere in the application is consumed and stops it. Every
  // other event passes on unchanged.
  if (job_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    Abort();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace tf::app
