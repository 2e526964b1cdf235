/*
 * Hosts one page per object kind in a stacked widget under a bold heading, and turns the pages'
 * Backup, Edited and EditEnded signals into undo steps and change signals for the window. Refresh
 * picks the page and object from the selection and fills it; Edited writes the fields back and
 * emits OnUpdate, OnTextChange or OnPlatineChange. Two counters stop the loop from feeding itself:
 * filling_ marks field changes made by Fill, and busy_ makes Refresh return while the panel's own
 * signals are out. editOpen_ and editSource_ let a run of changes from one control share a single
 * OnBackup.
 */
#include "app/panels/properties_panel.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/panels/property_pages.h"
#include "app/ui_text.h"

namespace tf::app {

namespace {

// Indexed by PropertiesPage, so the order must match pages_ in the constructor.
constexpr const char* kHeadings[8] = {"Props.HeadPad",    "Props.HeadTrack",  "Props.HeadZone",    "Props.HeadText",
                                      "Props.HeadSmd",    "Props.HeadCircle", "Props.HeadSummary", "Props.HeadBoard"};

// Runs `f` with a counter raised, so that re-entrant calls see it.
template <class F>
void Guarded(int& counter, F f) {
  // A counter rather than a flag lets guards nest: it is back to zero only after the outermost one
  // returns.
  ++counter;
  f();
  --counter;
}

}  // namespace

TEigenschaftenDlg::TEigenschaftenDlg(QWidget* parent) : QWidget(parent) {
  setObjectName("TEigenschaftenDlg");
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  heading_ = new QLabel(this);
  heading_->setObjectName("L_Typ");
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  v->addWidget(heading_);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  notebook_ = new QStackedWidget(scroll);
  notebook_->setObjectName("Notebook1");
  scroll->setWidget(notebook_);
  v->addWidget(scroll, 1);
  // The index in pages_ equals both the PropertiesPage value and the notebook index, which Fill
  // and Retranslate rely on.
  pages_ = {new PadPage(notebook_),  new TrackPage(notebook_),  new ZonePage(notebook_),    new TextPage(notebook_),
            new SmdPage(notebook_),  new CirclePage(notebook_), new SummaryPage(notebook_), new BoardPage(notebook_)};
  for (PropertyPage* page : pages_) {
    notebook_->addWidget(page);
    // Backup is ignored while Fill sets fields and while the same control's edit is still open, so
    // one typing run records one undo step.
    connect(page, &PropertyPage::Backup, this, [this, page] {
      if (filling_ || EditContinues(page)) return;
      OpenEdit(page);
    });
    connect(page, &PropertyPage::Edited, this, [this] { Edited(); });
    // Closing the edit and refilling shows the values as the object stored them.
    connect(page, &PropertyPage::EditEnded, this, [this] {
      if (filling_) return;
      editOpen_ = false;
      Fill();  // the fields show what the object took
    });
  }
  // The casts rely on pages_[0] being the PadPage and pages_[1] the TrackPage.
  connect(static_cast<PadPage*>(pages_[0]), &PadPage::ViaClicked, this, &TEigenschaftenDlg::OnViaChange);
  connect(static_cast<TrackPage*>(pages_[1]), &TrackPage::ImaxClicked, this, &TEigenschaftenDlg::OnSetImax);
  Retranslate();
}

void TEigenschaftenDlg::SetOptions(const PanelOptions& options) {
  options_ = options;
  for (PropertyPage* page : pages_) page->SetMil(options.mil);
  // Only derived labels are redrawn, so a field being typed into is not reset.
  if (const TObjekt* o = Current()) pages_[size_t(page_)]->ShowDerived(o, *project_, options_);
}

void TEigenschaftenDlg::Retranslate() {
  for (PropertyPage* page : pages_) page->Retranslate();
  heading_->setText(T(kHeadings[size_t(page_)]));
}

void TEigenschaftenDlg::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Refresh();
}

bool TEigenschaftenDlg::EditContinues(const PropertyPage* page) const {
  return editOpen_ && page->Source() == editSource_;
}

void TEigenschaftenDlg::OpenEdit(const PropertyPage* page) {
  editOpen_ = true;
  editSource_ = page->Source();
  // busy_ makes any Refresh triggered by a listener of OnBackup return at once.
  Guarded(busy_, [this] { emit OnBackup(); });
}

void TEigenschaftenDlg::hideEvent(QHideEvent* e) {
  editOpen_ = false;  // a hidden field is left, whether or not its focus change arrives
  QWidget::hideEvent(e);
}

void TEigenschaftenDlg::Refresh() {
  // Also skipped while hidden; showEvent calls it again when the panel is shown.
  if (!project_ || project_->shown < 0 || busy_ || !isVisible()) return;
  const PageChoice c = ChoosePage(project_->Objects());
  // Moving to another page or object ends the open edit, so the next change records its own undo
  // step.
  if (c.page != page_ || c.object != object_) editOpen_ = false;  // another object: a new edit
  page_ = c.page;
  object_ = c.object;
  // The pointer is kept next to the index so Current can tell when that slot now holds another
  // object.
  objectPtr_ = c.object >= 0 ? project_->Objects()[size_t(c.object)].get() : nullptr;
  Fill();
}

void TEigenschaftenDlg::Fill() {
  if (!project_ || project_->shown < 0) return;
  heading_->setText(T(kHeadings[size_t(page_)]));
  notebook_->setCurrentIndex(int(page_));
  PropertyPage* page = pages_[size_t(page_)];
  Guarded(filling_, [&] { page->Fill(Current(), *project_, options_); });
}

TObjekt* TEigenschaftenDlg::Current() const {
  if (!project_ || project_->shown < 0 || object_ < 0) return nullptr;
  const ObjectList& list = project_->Objects();
  // Both the index and the pointer must still match and the kind must be the page's; otherwise
  // null is returned, so Fill and Edited never write into a replaced object or one of another
  // kind.
  if (size_t(object_) >= list.size() || list[size_t(object_)].get() != objectPtr_) return nullptr;
  TObjekt* o = list[size_t(object_)].get();
  return o->Kind == pages_[size_t(page_)]->Kind() ? o : nullptr;
}

void TEigenschaftenDlg::Edited() {
  if (filling_ || !project_ || project_->shown < 0) return;
  PropertyPage* page = pages_[size_t(page_)];
  // The board page writes with no object and reports whether the board was resized.
  if (page_ == PropertiesPage::Board) {
    page->Apply(nullptr, *project_, options_);
    Guarded(busy_, [&] { emit OnPlatineChange(static_cast<BoardPage*>(page)->Resized()); });
    return;
  }
  TObjekt* o = Current();
  if (!o) return;  // the object is gone or changed kind: the edit is ignored
  // A change that no field announced (typing on after the selection changed under the focus, or
  // into another field while no focus change arrived) opens its own step, which lasts until the
  // field is left or another one changes.
  if (!EditContinues(page)) {
    // OpenEdit emits OnBackup, whose listener may change the object list, so Current is read
    // again.
    OpenEdit(page);
    o = Current();
    if (!o) return;
  }
  page->Apply(o, *project_, options_);
  // filling_ keeps any field signals from the derived-label refresh from counting as edits.
  Guarded(filling_, [&] { page->ShowDerived(o, *project_, options_); });
  // A text page reports OnTextChange; every other object page reports OnUpdate.
  Guarded(busy_, [this] { page_ == PropertiesPage::Text ? emit OnTextChange() : emit OnUpdate(); });
}

}  // namespace tf::app
