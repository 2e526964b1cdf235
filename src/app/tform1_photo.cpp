// The photo view and its window, the template bitmaps (dialog, paint hook, status-bar buttons)
// and the layer information window.
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/canvas_widgets.h"
#include "app/dialogs/layer_info_dialog.h"
#include "app/dialogs/photo_view_dialog.h"
#include "app/dialogs/template_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "model/selection.h"
#include "view/photo_view.h"

namespace tf::app {

namespace {

constexpr int kTemplatePanelWidth = 58;

}  // namespace

void TForm1::RegisterPhotoCommands() {
  // A window of its own, not a child: its RB_K1 / RB_K2 are not the status bar's layer buttons.
  photoDlg_ = new TRealAnsichtDlg(LanguageIndex(), nullptr);
  connect(photoDlg_, &TRealAnsichtDlg::shownChanged, this, &TForm1::PhotoShown);
  connect(photoDlg_, &TRealAnsichtDlg::optionsChanged, this, [this] { PhotoOptionChanged(false); });
  connect(photoDlg_, &TRealAnsichtDlg::closedByUser, this, [this] {
    if (closing_) return;
    SelectTool(kToolEdit, "SB_Standard");
    canvas_->UpdateOverlay();
    RefreshView();
  });
  connect(photoDlg_, &TRealAnsichtDlg::helpRequested, this, [this](int) { CmdHelp(); });
  commands_["Template"] = [this](int) { CmdTemplateDialog(); };
  commands_["LayerInfo"] = [this](int) { CmdLayerInfo(); };
}

// --- Photo view ------------------------------------------------------------------------------

void TForm1::ShowPhotoWindow(bool on) {
  if (!photoDlg_) return;
  if (!on) {
    if (photoDlg_->isVisible()) photoDlg_->hide();
    return;
  }
  if (project_.Shown()) DeselectAll(project_.Objects());
  if (photoDlg_->isVisible()) return;
  photoDlg_->adjustSize();
  photoDlg_->move(geometry().center() - photoDlg_->rect().center());
  photoDlg_->show();
}

void TForm1::DropPhotoWindow() {
  if (!photoDlg_) return;
  photoDlg_->disconnect(this);
  delete photoDlg_;
  photoDlg_ = nullptr;
  photoOn_ = false;
}

void TForm1::PhotoShown(bool shown) {
  if (closing_) return;
  photoOn_ = shown;
  PhotoOptionChanged(true);
}

void TForm1::PhotoOptionChanged(bool showHide) {
  if (closing_ || !canvas_ || !photoDlg_) return;
  // Mirroring the view keeps the same part of the board in sight: the horizontal scroll position
  // is mirrored with it.
  auto mirrorScroll = [this] { view_.hpos = ContentWidth(view_) - view_.hpos - view_.clientWidth; };
  const bool side2 = photoDlg_->Options().side == 2;
  if (fromBelow_ != side2) {
    fromBelow_ = side2;
    mirrorScroll();
  }
  if (showHide && side2) mirrorScroll();
  view_.mirrored = photoOn_ && fromBelow_;
  canvas_->InvalidateBoard();
  RefreshView();  // scroll bars and the overview frame
}

void TForm1::AddPhotoAndTemplate(RenderJob& job) {
  if (photoOn_ && photoDlg_) {
    UsePhotoView(job, photoDlg_->Options());
    return;
  }
  // Only a template that draws takes its step (the cached plane picture is used without one).
  if (!ChosenTemplate(templates_, project_.working.ActiveLayer)) return;
  job.drawTemplate = [this](QPainter& p, const DeviceMap& map) {
    PaintTemplate(p, map, templates_, project_.working.ActiveLayer, schemes_.Current()[kColBackground]);
  };
}

// --- Template bitmaps ------------------------------------------------------------------------

void TForm1::SyncTemplates() {
  if (!project_.Shown()) return;
  // Every change of the templates goes into the working settings at once, so settings that differ
  // from the templates held belong to a board shown since.
  BoardSettings held = project_.working;
  StoreTemplateState(templates_, held);
  if (held == project_.working) return;
  LoadTemplateState(project_.working, templates_);
}

QWidget* TForm1::BuildTemplateButtons(QWidget* bar) {
  templatePanel_ = new QFrame(bar);
  templatePanel_->setObjectName("P_Vorlage");
  templatePanel_->setFixedWidth(kTemplatePanelWidth);
  auto* v = new QVBoxLayout(templatePanel_);
  v->setContentsMargins(1, 0, 0, 0);
  v->setSpacing(0);
  for (auto [name, text] : {std::pair{"SB_NurVorlage", "Template.OnlyButton"}, std::pair{"SB_HideVorlage", "Template.HideButton"}}) {
    auto* b = new QToolButton(templatePanel_);
    b->setObjectName(name);
    b->setText(T(text));
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    b->setFixedWidth(kTemplatePanelWidth - 1);
    hintWidgets_.insert(name, b);
    v->addWidget(b);
    const bool only = QString(name) == "SB_NurVorlage";
    connect(b, &QToolButton::pressed, this, [this, only] { only ? TemplateOnlyPressed(true) : TemplateHidePressed(true); });
    connect(b, &QToolButton::released, this, [this, only] { only ? TemplateOnlyPressed(false) : TemplateHidePressed(false); });
  }
  auto* hide = templatePanel_->findChild<QToolButton*>("SB_HideVorlage");
  QFont struck = hide->font();
  struck.setStrikeOut(true);
  hide->setFont(struck);
  templatePanel_->hide();  // until the active side has a picture
  return templatePanel_;
}

void TForm1::RefreshTemplateButtons() {
  if (!templatePanel_ || !project_.Shown()) return;
  const int layer = project_.working.ActiveLayer;
  const bool on = TemplateButtonsShown(templates_, layer);
  templatePanel_->setVisible(on);
  if (!on) return;
  const QString style = QString("QToolButton { background-color: %1; color: %2; border: 1px solid gray; }")
                            .arg(ToQColor(schemes_.Current()[kColBackground]).name(),
                                 ToQColor(templates_.Slot(TemplateForLayer(layer)).color).name());
  for (auto* b : templatePanel_->findChildren<QToolButton*>()) b->setStyleSheet(style);
}

// Held down: only the background, the template and what does not depend on layer visibility.
void TForm1::TemplateOnlyPressed(bool down) {
  if (!project_.Shown()) return;
  if (down) {
    auto& visible = project_.working.LayerVisible;
    heldVisibility_ = visible;
    visible.fill(0);
    canvas_->InvalidateBoard();
    canvas_->repaint();
    visible = heldVisibility_;  // the picture stays as it is until the release
    return;
  }
  canvas_->InvalidateBoard();
}

// Held down: the layout without the template when it is shown, with it when it is not.
void TForm1::TemplateHidePressed(bool down) {
  (void)down;  // press and release both invert
  for (int n : {1, 2}) templates_.Slot(n).shown = !templates_.Slot(n).shown;
  StoreTemplateState(templates_, project_.working);
  canvas_->InvalidateBoard();
  canvas_->repaint();
}

void TForm1::CmdTemplateDialog() {
  if (!project_.Shown()) return;
  if (!templateDlg_) {
    templateDlg_ = new TVorlageDlg(templates_, LanguageIndex(), this);
    connect(templateDlg_, &TVorlageDlg::changed, this, &TForm1::TemplateChanged);
    connect(templateDlg_, &TVorlageDlg::helpRequested, this, [this](int) { CmdHelp(); });
  }
  // A folder the file dialogs avoid (missing, the program's own) is kept until a file is chosen.
  const QString folder = DialogFolder(QString::fromStdString(settings_.folders.Vorlage));
  templateDlg_->Prepare(project_.working.ActiveLayer, folder);
  templateDlg_->exec();
  if (templateDlg_->Folder() != folder) settings_.folders.Vorlage = templateDlg_->Folder().toStdString();
  StoreTemplateState(templates_, project_.working);
  RefreshTemplateButtons();
  project_.modified = true;
  UpdateTitle();
}

void TForm1::TemplateChanged() {
  StoreTemplateState(templates_, project_.working);
  if (templateDlg_ && TemplateForLayer(project_.working.ActiveLayer) == templateDlg_->CurrentPage())
    canvas_->InvalidateBoard();
}

// --- Layer information -----------------------------------------------------------------------

void TForm1::CmdLayerInfo() {
  TLayerInfo info(schemes_.Current(), LanguageIndex(), this);
  connect(&info, &TLayerInfo::helpRequested, this, [this](int) { CmdHelp(); });
  info.exec();
}

}  // namespace tf::app
