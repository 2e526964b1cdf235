/*
 * Drives G-code output for the main window. Run builds the dialog once, loads the saved machine
 * profile into it and wires its requests to Preview, Write, Verify and the profile import and
 * export. Each job handler first checks every expanded job with CheckAll, then builds programs
 * through Make, which maps a job's progress into its slice of the dialog's bar and stops when the
 * dialog reports Abort. BeginWork and EndWork bracket each long run, and folder_ keeps the last
 * folder written to as the start of later file dialogs.
 */
#include "app/gcode_output.h"

#include <QApplication>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/dialogs/gcode_dialog.h"
#include "app/tform1.h"
#include "app/ui_text.h"
#include "output/gcode_verify.h"
#include "output/gcode_writer.h"
#include "util/output_file.h"

namespace tf::app {

// One GcodeOutput per window: a direct child found by type is reused; otherwise a new one is made
// with the window as its parent, which owns it.
GcodeOutput* GcodeOutputOf(TForm1* window) {
  if (auto* part = window->findChild<GcodeOutput*>(QString(), Qt::FindDirectChildrenOnly)) return part;
  return new GcodeOutput(window);
}

GcodeOutput::GcodeOutput(TForm1* window) : QObject(window), window_(window) {}

TGcodeDlg* GcodeOutput::Dialog() const { return dlg_; }

QString GcodeOutput::ProfilePath() const { return QDir(window_->ConfigFolder()).filePath("GCODE.profile"); }

void GcodeOutput::Run() {
  if (!window_->Projekt().Shown()) return;
  // dlg_ is a QPointer, so it reads null again once the dialog is destroyed, and a fresh one is
  // built here.
  if (!dlg_) {
    dlg_ = new TGcodeDlg(window_);
    GcodeJobSet set;
    QFile f(ProfilePath());
    if (f.open(QIODevice::ReadOnly)) {
      ProfileParse p = ParseProfile(f.readAll().toStdString());
      // A missing, unreadable or unparsable profile file leaves the default profile in place.
      if (p.ok) set.base.profile = p.profile;
    }
    dlg_->SetChoices(set);
    connect(dlg_, &TGcodeDlg::PreviewRequested, this, &GcodeOutput::Preview);
    connect(dlg_, &TGcodeDlg::WriteRequested, this, &GcodeOutput::Write);
    connect(dlg_, &TGcodeDlg::VerifyRequested, this, &GcodeOutput::Verify);
    connect(dlg_, &TGcodeDlg::ExportProfileRequested, this, &GcodeOutput::ExportProfile);
    connect(dlg_, &TGcodeDlg::ImportProfileRequested, this, &GcodeOutput::ImportProfile);
  }
  dlg_->Preview()->Show(window_->Projekt().Shown(), window_->Schemes().Current(), {});
  // open shows the dialog window-modal and returns at once; Preview then fills it.
  dlg_->open();
  Preview();
}

GcodeProgram GcodeOutput::Make(const TPlatine& board, const GcodeOptions& o, double from, double to) {
  // Progress fraction f from 0 to 1 is mapped into [from, to]: with 3 jobs, job k = 1 gets 1/3 to
  // 2/3, so f = 0.5 puts the bar at 0.5.
  return MakeGcodeProgram(
      board, o, [&](double f) { dlg_->Progress(from + (to - from) * f); }, [&] { return dlg_->Aborted(); });
}

bool GcodeOutput::CheckAll(const TPlatine& board) {
  // Stops at the first job whose options fail and shows its message; the caller then does nothing
  // more.
  for (const NamedJob& j : ExpandJobs(dlg_->Choices())) {
    const ExportResult r = CheckGcodeOptions(j.options, board);
    if (!r.ok) {
      ShowMessage(dlg_, QMessageBox::Warning, T("Gcode.Caption"), T(r.message));
      return false;
    }
  }
  return true;
}

void GcodeOutput::Preview() {
  TPlatine* board = window_->Projekt().Shown();
  if (!board || !CheckAll(*board)) return;
  const std::vector<NamedJob> jobs = ExpandJobs(dlg_->Choices());
  GcodePreview::Paths paths;
  double seconds = 0;
  dlg_->BeginWork();
  // Each job gets an equal share of the bar; Abort ends the loop early.
  for (size_t k = 0; k < jobs.size() && !dlg_->Aborted(); ++k) {
    const GcodeOptions& o = jobs[k].options;
    const GcodeProgram p = Make(*board, o, double(k) / jobs.size(), double(k + 1) / jobs.size());
    if (p.cancelled) break;
    seconds += EstimateProgram(p, o).seconds;
    const MachineFrame frame = FrameOf(*board, o.mirror);
    auto toBoard = [&](double x, double y) {
      const P2 b = frame.ToBoard(x, y);
      return TFloatPoint{float(b.x), float(b.y)};
    };
    // Rapid moves of each job start at the machine origin, then run from one op's exit to the next
    // op's entry.
    P2 at{0, 0};
    for (const ToolGroup& g : p.groups)
      for (const MillOp& op : g.ops) {
        paths.air.push_back({toBoard(at.x, at.y), toBoard(op.Entry().x, op.Entry().y)});
        std::vector<TFloatPoint> cut;
        if (op.kind == OpKind::Path) {
          for (const P3& q : op.pts) cut.push_back(toBoard(q.x, q.y));
        } else if (op.kind == OpKind::Helix) {
          // A helix is drawn as its circle: i from 0 to 24 steps by 15 degrees, so 25 points, and
          // the last meets the first.
          for (int i = 0; i <= 24; ++i)
            cut.push_back(toBoard(op.at.x + op.radius * std::cos(i * kPi / 12), op.at.y + op.radius * std::sin(i * kPi / 12)));
        } else {
          // Any other kind shows as one point at op.at.
          cut.push_back(toBoard(op.at.x, op.at.y));
        }
        paths.cuts.push_back(std::move(cut));
        at = op.Exit();
      }
  }
  const bool aborted = dlg_->Aborted();
  dlg_->EndWork();
  // An aborted run leaves the previous preview and estimate as they were.
  if (aborted) return;
  dlg_->Preview()->Show(board, window_->Schemes().Current(), std::move(paths));
  dlg_->SetEstimate(T("Gcode.Estimate", {FormatDuration(seconds)}));
}

void GcodeOutput::Write() {
  TPlatine* board = window_->Projekt().Shown();
  if (!board || !CheckAll(*board)) return;
  // The first save starts in the documents folder, later ones where the last set was written.
  const QString start = folder_.isEmpty() ? DocumentsFolder() : folder_;
  const QString path = AskSaveFile(dlg_, T("Gcode.Caption"), start, T("Gcode.Filter"), "nc");
  if (path.isEmpty()) return;
  const std::vector<NamedJob> jobs = ExpandJobs(dlg_->Choices());
  // Everything is made first, so an Abort or a failure leaves no half set of files behind.
  std::vector<std::pair<std::string, std::string>> files;
  dlg_->BeginWork();
  for (size_t k = 0; k < jobs.size(); ++k) {
    const GcodeProgram p = Make(*board, jobs[k].options, double(k) / jobs.size(), double(k + 1) / jobs.size());
    if (p.cancelled || dlg_->Aborted()) {
      dlg_->EndWork();
      return;
    }
    for (const GcodeFile& f : WriteGcode(p, jobs[k].options, jobs[k].title))
      files.push_back({GcodeFileName(path.toStdString(), jobs.size() > 1 ? jobs[k].suffix + f.suffix : f.suffix), f.text});
  }
  dlg_->EndWork();
  for (const auto& [name, text] : files)
    if (const FileWriteResult r = WriteFileAtomically(name, text); !r.ok) {
      ShowMessage(dlg_, QMessageBox::Warning, T("Gcode.Caption"), T(r.error));
      return;
    }
  // The folder and the profile are stored only after every file was written.
  folder_ = QFileInfo(path).absolutePath();
  WriteFileAtomically(ProfilePath().toStdString(), FormatProfile(dlg_->Choices().base.profile));
  ShowMessage(dlg_, QMessageBox::Information, T("Gcode.Caption"), T("Gcode.Written", {std::to_string(files.size())}));
}

void GcodeOutput::Verify() {
  TPlatine* board = window_->Projekt().Shown();
  if (!board || !CheckAll(*board)) return;
  GcodeJobSet set = dlg_->Choices();
  std::vector<NamedJob> jobs;
  for (const NamedJob& j : ExpandJobs(set))
    if (j.options.job == GcodeJob::Isolation || j.options.job == GcodeJob::Clearing) jobs.push_back(j);
  QStringList report;
  bool narrow = false;
  double finest = 1e9;
  dlg_->BeginWork();
  for (size_t k = 0; k < jobs.size(); ++k) {
    const GcodeOptions& o = jobs[k].options;
    // Making the program covers only the first half of the job's share of the bar.
    const GcodeProgram p = Make(*board, o, double(k) / jobs.size(), (k + 0.5) / jobs.size());
    if (p.cancelled || dlg_->Aborted()) break;
    std::vector<std::string> texts;
    for (const GcodeFile& f : WriteGcode(p, o, jobs[k].title)) texts.push_back(f.text);
    VerifyOptions v;
    v.layer = o.layer;
    v.mirror = o.mirror;
    const VerifyResult r = VerifyGcode(*board, texts, v, [&] { return dlg_->Aborted(); });
    report << QString::fromStdString(jobs[k].title) + ":";
    for (const std::string& line : VerifyReport(r, LanguageIndex())) report << "  " + QString::fromStdString(line);
    // finest tracks the narrowest gap over all jobs that reported narrow gaps.
    if (r.narrowGaps) narrow = true, finest = std::min(finest, r.finestGap);
  }
  const bool aborted = dlg_->Aborted();
  dlg_->EndWork();
  if (aborted) return;
  ShowMessage(dlg_, narrow ? QMessageBox::Warning : QMessageBox::Information, T("Gcode.Caption"), report.join("\n"));
  if (!narrow) return;
  // An end mill that fits the narrowest gap, made smaller until its isolation verifies clean.
  double finer = std::max(0.05, std::floor((finest - 0.04) * 100) / 100);
  dlg_->BeginWork();
  // At most 6 tries. Each failure shrinks the tool to 85 % rounded down, so 0.33 becomes
  // floor(28.05) / 100 = 0.28, and the loop also ends once the size is down to 0.05.
  for (int attempt = 0; attempt < 6 && finer > 0.05 && !dlg_->Aborted(); ++attempt) {
    bool clean = true;
    for (const NamedJob& j : jobs) {
      GcodeOptions o = j.options;
      o.tool = MillTool{ToolKind::EndMill, finer, 0, 0};
      o.passes = 1;
      const GcodeProgram p = Make(*board, o, attempt / 6.0, (attempt + 1) / 6.0);
      if (p.cancelled) break;
      VerifyOptions v;
      v.layer = o.layer;
      v.mirror = o.mirror;
      // Only the first written file of each job is checked, and every job must verify clean for
      // the size to be kept.
      clean = clean && VerifyGcode(*board, {WriteGcode(p, o, j.title)[0].text}, v).Clean();
    }
    if (clean) break;
    finer = std::max(0.05, std::floor(finer * 85) / 100);
  }
  const bool stopped = dlg_->Aborted();
  dlg_->EndWork();
  if (stopped) return;
  // The user decides whether the size found replaces the tool; it is offered even when no try came
  // out clean.
  if (ShowMessage(dlg_, QMessageBox::Question, T("Gcode.Caption"),
                  T("Gcode.FinerTool", {QString::number(finer, 'f', 2).toStdString()}),
                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return;
  // Only the base of the job set changes; Preview then shows the result with the new tool.
  set.base.tool = MillTool{ToolKind::EndMill, finer, 0, 0};
  set.base.passes = 1;
  dlg_->SetChoices(set);
  Preview();
}

void GcodeOutput::ExportProfile() {
  const QString path = AskSaveFile(dlg_, T("Gcode.ExportProfile"), folder_.isEmpty() ? DocumentsFolder() : folder_,
                                   T("Gcode.ProfileFilter"), "profile");
  if (path.isEmpty()) return;
  if (const FileWriteResult r = WriteFileAtomically(path.toStdString(), FormatProfile(dlg_->Choices().base.profile)); !r.ok)
    ShowMessage(dlg_, QMessageBox::Warning, T("Gcode.Caption"), T(r.error));
}

void GcodeOutput::ImportProfile() {
  const QString path = AskOpenFile(dlg_, T("Gcode.ImportProfile"), folder_.isEmpty() ? DocumentsFolder() : folder_,
                                   T("Gcode.ProfileFilter"));
  if (path.isEmpty()) return;
  QFile f(path);
  ProfileParse p;
  // A file that cannot be opened reports its path as the problem.
  if (f.open(QIODevice::ReadOnly)) p = ParseProfile(f.readAll().toStdString());
  else p.problem = path.toStdString();
  if (!p.ok) {
    ShowMessage(dlg_, QMessageBox::Warning, T("Gcode.Caption"), T("Gcode.BadProfile", {p.problem}));
    return;
  }
  GcodeJobSet set = dlg_->Choices();
  // Only the profile is replaced; the other choices in the dialog stay.
  set.base.profile = p.profile;
  dlg_->SetChoices(set);
}

}  // namespace tf::app
