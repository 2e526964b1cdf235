/*
 * Declares the pages of the properties panel, each a PropertyPage that overrides Kind, Fill and
 * Apply, and for the track, zone and pad pages also ShowDerived. Fill copies an object's values
 * into the page's widgets, and Apply writes the widget values back to the object and project.
 * ShowDerived refreshes read-only values such as node count or length, and the track and zone
 * pages call it at the end of Fill. The summary and board pages report kind 0, and the summary
 * page's Apply does nothing. PadPage and TrackPage raise signals so the panel can react to the via
 * box and the current button.
 */
#pragma once
// The pages of the properties panel, one per object kind, plus the selection summary and the
// board. Each is implemented in its own file.
#include "app/panels/property_page.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace tf::app {

// A spoke width in mm as the pad and SMD pages show it, or in mil.
QString SpokeWidthText(double mm, bool mil);

class PadPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit PadPage(QWidget* parent = nullptr);
  int Kind() const override { return kPad; }
  void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;
  void Apply(TObjekt* o, TProjekt& p, const PanelOptions& opt) override;
  void ShowDerived(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;

 signals:
  void ViaClicked(bool on);

 private:
  TVurSpinEdit *x_, *y_, *outer_, *drill_;
  QToolButton* shape_;
  // The pad shape the page holds between Fill and Apply; round until a pad is loaded.
  int shapeCode_ = kShapeRound;
  QCheckBox* via_;
  ThermalBox* thermal_;
};

class TrackPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit TrackPage(QWidget* parent = nullptr);
  int Kind() const override { return kTrack; }
  void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;
  void Apply(TObjekt* o, TProjekt& p, const PanelOptions& opt) override;
  void ShowDerived(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;

 signals:
  void ImaxClicked();

 private:
  TVurSpinEdit* width_;
  QLabel *length_, *nodes_, *imax_;
  QToolButton* imaxButton_;
  QCheckBox* keepOut_;
};

class ZonePage : public PropertyPage {
  Q_OBJECT
 public:
  explicit ZonePage(QWidget* parent = nullptr);
  int Kind() const override { return kZone; }
  void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;
  void Apply(TObjekt* o, TProjekt& p, const PanelOptions& opt) override;
  void ShowDerived(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;

 private:
  // Recomputes which zone controls are enabled from the checked boxes and keepOutAllowed_; it
  // changes no values.
  void UpdateEnabled();
  TVurSpinEdit *width_, *spacing_;
  QLabel* nodes_;
  QCheckBox *keepOut_, *hatch_;
  QRadioButton *outline_, *custom_;
  // Set in Fill from the object and project and read by every UpdateEnabled call. This lets clicks
  // re-evaluate the controls without the object at hand.
  bool keepOutAllowed_ = false;
};

class TextPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit TextPage(QWidget* parent = nullptr);
  int Kind() const override { return kText; }
  void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;
  void Apply(TObjekt* o, TProjekt& p, const PanelOptions& opt) override;

 private:
  QLineEdit* text_;
  TVurSpinEdit* height_;
  // The index of each button is the weight or style value it stands for, 0 to 2.
  QRadioButton* weights_[3];
  QRadioButton* styles_[3];
  QCheckBox *mirrorH_, *mirrorV_, *keepOut_;
  QSpinBox* angle_;
};

class SmdPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit SmdPage(QWidget* parent = nullptr);
  int Kind() const override { return kSmdPad; }
  void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;
  void Apply(TObjekt* o, TProjekt& p, const PanelOptions& opt) override;

 private:
  TVurSpinEdit *x_, *y_, *width_, *height_;
  ThermalBox* thermal_;
};

class CirclePage : public PropertyPage {
  Q_OBJECT
 public:
  explicit CirclePage(QWidget* parent = nullptr);
  int Kind() const override { return kCircle; }
  void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;
  void Apply(TObjekt* o, TProjekt& p, const PanelOptions& opt) override;

 private:
  TVurSpinEdit *x_, *y_, *width_, *diameter_;
  QSpinBox *start_, *stop_;
  QCheckBox *filled_, *keepOut_;
  QLabel* filledNote_;
};

class SummaryPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit SummaryPage(QWidget* parent = nullptr);
  // Kind 0 is shared with BoardPage, so neither page is tied to one object kind.
  int Kind() const override { return 0; }
  void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;
  void Apply(TObjekt*, TProjekt&, const PanelOptions&) override {}

 private:
  QPlainTextEdit* memo_;
};

class BoardPage : public PropertyPage {
  Q_OBJECT
 public:
  explicit BoardPage(QWidget* parent = nullptr);
  int Kind() const override { return 0; }
  void Fill(const TObjekt* o, const TProjekt& p, const PanelOptions& opt) override;
  // Writes the board fields; the panel reports whether the size changed.
  void Apply(TObjekt* o, TProjekt& p, const PanelOptions& opt) override;
  // Valid only after Apply, which sets it; before the first Apply it is false.
  bool Resized() const { return resized_; }

 private:
  TVurSpinEdit *width_, *height_;
  QLabel* area_;
  QLineEdit* name_;
  QCheckBox* inner_;
  // Records whether the last Apply changed the board size.
  bool resized_ = false;
};

}  // namespace tf::app
