#pragma once
// The properties panel: the fields of the one selected object, a summary of a mixed selection,
// or the board. Edits go into the object at once through the core's field functions; the window
// hears about them through the signals and never lends the panel its internals.
#include <QWidget>
#include <array>

#include "app/panels/property_page.h"
#include "edit/properties.h"

class QLabel;
class QStackedWidget;

namespace tf::app {

class TEigenschaftenDlg : public QWidget {
  Q_OBJECT
 public:
  explicit TEigenschaftenDlg(QWidget* parent = nullptr);
  void SetProject(TProjekt* project) { project_ = project; }
  void SetOptions(const PanelOptions& options);
  // Shows the page the selection asks for and fills it; skipped while hidden and while the panel
  // itself is reporting a change.
  void Refresh();
  void Retranslate();
  PropertiesPage CurrentPage() const { return page_; }
  PropertyPage* Page(PropertiesPage page) const { return pages_[size_t(page)]; }

 signals:
  void OnBackup();                // record one undo step
  void OnUpdate();                // an object changed: repaint, sync the tool panel
  void OnTextChange();            // a text changed and was laid out again
  void OnViaChange(bool on);      // the through-plating check box was clicked
  void OnPlatineChange(bool resized);  // a board field changed
  void OnSetImax();               // the current-capacity settings are wanted

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  TObjekt* Current() const;  // the shown object, if it is still on the board and of the page's kind
  void Edited();
  void Fill();
  // Whether a change from `page`'s current control belongs to the undo step already open.
  bool EditContinues(const PropertyPage* page) const;
  void OpenEdit(const PropertyPage* page);

  TProjekt* project_ = nullptr;
  PanelOptions options_;
  QLabel* heading_;
  QStackedWidget* notebook_;
  std::array<PropertyPage*, 8> pages_{};
  PropertiesPage page_ = PropertiesPage::Board;
  int object_ = -1;
  const TObjekt* objectPtr_ = nullptr;
  int filling_ = 0;  // the program sets the fields: their change events are not edits
  int busy_ = 0;     // the panel is reporting its own change: refreshes wait
  bool editOpen_ = false;  // an undo step covers the edit in progress
  const QObject* editSource_ = nullptr;  // the control that edit belongs to
};

}  // namespace tf::app
