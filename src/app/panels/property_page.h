#pragma once
// One page of the properties panel: it fills its fields from an object (or the board) and writes
// them back through the core's field functions. Pages only tell the panel that the user started
// or made a change; the panel decides what happens.
#include <QList>
#include <QPair>
#include <QWidget>

#include "model/projekt.h"

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSlider;

namespace tf::app {

class TVurSpinEdit;

// What the pages need of the program's options.
struct PanelOptions {
  bool mil = false;
  int imaxCopperUm = 35;
  int imaxRiseC = 20;
  bool textHeightLimit = false;
};

class PropertyPage : public QWidget {
  Q_OBJECT
 public:
  explicit PropertyPage(QWidget* parent = nullptr);
  // The object kind the page shows; 0 for the pages without an object.
  virtual int Kind() const = 0;
  // The fields from the object (null for the board and summary pages).
  virtual void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) = 0;
  // The fields into the object; the page's kind is checked by the panel.
  virtual void Apply(TObjekt* o, TProjekt& p, const PanelOptions& opt) = 0;
  // Labels computed from the object, refreshed after every change without touching the fields.
  virtual void ShowDerived(const TObjekt*, const TProjekt&, const PanelOptions&) {}
  virtual void Retranslate();
  void SetMil(bool mil);
  // The control the last change came from: a change of another control is another edit, even when
  // no focus change announced it.
  const QObject* Source() const { return source_; }

 signals:
  void Backup();    // before the first change of an edit
  void Edited();    // a field was changed by the user
  void EditEnded(); // the field being typed into lost the focus

 protected:
  QGridLayout* Grid() const { return grid_; }
  QLabel* AddLabel(int row, const char* captionId, int column = 0);
  // A length field (mm/mil) or, with `length` false, a plain number such as an angle.
  TVurSpinEdit* AddSpin(int row, const char* name, const char* captionId, double min, double max, int decimals,
                        bool length = true);
  QCheckBox* AddCheck(int row, const char* name, const char* captionId);
  void Caption(QWidget* w, const char* captionId);  // retranslated with the page
  // Each click of a button is an edit of its own.
  void WireButton(QAbstractButton* b);
  void WireLine(QLineEdit* e);
  void Wire(TVurSpinEdit* e);
  // A change of `control` that is complete in itself (a click, a menu choice): one edit.
  void ChangeOnce(QObject* control);
  // A change of `control` that may be followed by more of the same (spin box steps).
  void ChangeOngoing(QObject* control);

 private:
  friend class ThermalBox;
  const QObject* source_ = nullptr;
  QGridLayout* grid_;
  QList<QPair<QWidget*, QByteArray>> captions_;
  QList<TVurSpinEdit*> lengths_;
};

// The thermal relief controls shared by the pad and SMD pages: check box, spoke width and the
// eight spoke buttons clockwise from the top.
class ThermalBox : public QWidget {
  Q_OBJECT
 public:
  ThermalBox(PropertyPage* page, const char* prefix, const char* checkName, const char* panelName);
  QCheckBox* Check() const { return check_; }
  QAbstractButton* Spoke(int i) const { return spokes_[i]; }
  void Show(bool on, bool enabled, int widthPercent, uint8_t buttons);
  bool On() const;
  int WidthPercent() const;
  uint8_t Buttons() const;
  void SetWidthText(const QString& text);
  void UpdatePanel();

 signals:
  void Changed();

 private:
  QCheckBox* check_;
  QWidget* panel_;
  QSlider* width_;
  QLabel* widthLabel_;
  QAbstractButton* spokes_[8];
};

}  // namespace tf::app
