// Texts from the window: the text dialog before text placing, and editing a text by double-click.
#include <QFont>
#include <QFontMetrics>
#include <QTimer>

#include "app/canvas_widgets.h"
#include "app/dialogs/legacy_text_dialog.h"
#include "app/dialogs/text_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "edit/tools/text_tool.h"
#include "model/selection.h"
#include "model/undo.h"

namespace tf::app {

// Runs only while the text tool is active on a shown board. Cancelling the dialog returns to the
// edit tool; accepting commits the values to textValues_ with numbering_ before the tool begins,
// and a failed Begin goes through TextNotGenerated.
void TForm1::StartTextPlacing() {
  if (!project_.Shown() || toolMode_ != kToolText) return;
  PrepareTextTool(textValues_, settings_.options.AutoSpiegeln, project_.working.ActiveLayer);
  if (!RunTextDialog(this, textValues_, project_.language, settings_.options.SchrifthoeheBegrenzen)) {
    SelectTool(kToolEdit, "SB_Standard");
    return;
  }
  AcceptTextDialog(textValues_, numbering_);
  ToolContext ctx = MakeToolContext();
  if (!static_cast<TextTool&>(ActiveTool()).Begin(ctx)) {
    TextNotGenerated();
    return;
  }
  RefreshToolAtMouse();
}

void TForm1::TextNotGenerated() {
  ShowMessage(this, QMessageBox::Warning, T(kTextNotGeneratedCaption), T(kTextNotGeneratedMessage));
  // Return to the edit tool through the timer, not at once.
  setStandardTimer_->start();  // back to the edit tool shortly after
}

// An index outside the list, or an object of neither text kind, changes nothing. The dialog works
// on a copy of the values, so cancelling leaves textValues_ and the board untouched. The snapshot
// is taken only after acceptance, so an undo restores the text as it was before the edit.
void TForm1::EditText(int index) {
  ObjectList& list = project_.Objects();
  if (index < 0 || size_t(index) >= list.size()) return;
  TObjekt& o = *list[size_t(index)];
  if (o.Kind == kText) {
    TextDialogValues v = textValues_;
    FillTextDialog(o, v);
    if (!RunTextDialog(this, v, project_.language, settings_.options.SchrifthoeheBegrenzen)) return;
    TakeSnapshot(project_);
    textValues_ = v;
    ApplyTextDialog(*project_.Objects()[size_t(index)], v, numbering_);
  } else if (o.Kind == kLegacyText) {
    // Legacy texts are measured at screen resolution, and the same ppi goes to reading and
    // applying the values.
    constexpr int ppi = kScreenPixelsPerInch;
    LegacyTextDialogValues v = FillLegacyTextDialog(o, ppi);
    if (!RunLegacyTextDialog(this, v, project_.language)) return;
    // The extent of the string and one blank in the bold font of the new height.
    QFont font("Arial");
    font.setBold(true);
    // The font height is used as a magnitude and held at least 1, since a pixel size must be
    // positive.
    font.setPixelSize(std::max(1, std::abs(LegacyFontHeight(v.heightMm, ppi))));
    const QFontMetrics fm(font);
    const QString s = QString::fromStdString(v.text) + ' ';
    TakeSnapshot(project_);
    ApplyLegacyTextDialog(*project_.Objects()[size_t(index)], v, ppi, fm.horizontalAdvance(s), fm.height());
  } else {
    return;
  }
  // Reached only after one of the two text kinds was edited.
  BoardChanged();
  AfterSelectionChange();
}

}  // namespace tf::app
