#pragma once
// The window's G-code output: the dialog kept for the run with its choices, the machine profile
// kept in the settings folder, and the jobs it runs (preview, write, verify) with progress.
#include <QObject>
#include <QPointer>
#include <QString>

#include "output/gcode_paths.h"

namespace tf::app {

class TForm1;
class TGcodeDlg;

class GcodeOutput : public QObject {
  Q_OBJECT
 public:
  explicit GcodeOutput(TForm1* window);
  void Run();
  TGcodeDlg* Dialog() const;

 private:
  void Preview();
  void Write();
  void Verify();
  void ExportProfile();
  void ImportProfile();
  QString ProfilePath() const;
  // The program of one job, with the dialog's bar covering [from, to]; cancelled on Abort.
  GcodeProgram Make(const TPlatine& board, const GcodeOptions& o, double from, double to);
  bool CheckAll(const TPlatine& board);

  TForm1* window_;
  QPointer<TGcodeDlg> dlg_;
  QString folder_;
};

// The window's part, made on first use.
GcodeOutput* GcodeOutputOf(TForm1* window);

}  // namespace tf::app
