/*
 * Plans, builds and writes a board's complete Gerber set. PlanGerberSet picks the enabled layers
 * and the drill file. MakeSet renders every file into memory and appends the job file last.
 * WriteGerberSet checks each target, stages the files in a fresh hidden work folder, moves them in
 * and writes the job file at the end. IsGerberSetWorkFolder recognises the names MakeWorkFolder
 * makes, so stale work folders of the same set are removed before each run, and several steps rely
 * on the job file being the last entry of both the made files and the target list.
 */
#include "output/gerber_set.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "util/output_file.h"

namespace tf {

namespace fs = std::filesystem;

namespace {

// Separates the set name from the unique suffix in work folder names; MakeWorkFolder and
// IsGerberSetWorkFolder must agree on it.
constexpr std::string_view kWorkInfix = ".set-";

struct MadeFile {
  std::string name;
  std::string bytes;
};

// Every file of the set in memory, job file last; a file that cannot be made fails the whole set.
struct MadeSet {
  ExportResult result;
  std::vector<MadeFile> files;
};

// Stops at the first drill failure and returns its result with no files, so nothing reaches the
// disk; layer files have no failure path here. The job entries follow plan order.
MadeSet MakeSet(const TPlatine& board, const GerberSetOptions& opt, const GerberSetPlan& plan) {
  MadeSet set;
  std::vector<GerberJobEntry> job;
  for (const GerberSetFile& f : plan.files) {
    if (f.layer) {
      const GerberExportOptions o =
          opt.layerOptions ? opt.layerOptions(*f.layer) : GerberSetLayerOptions(opt.gerber, *f.layer);
      set.files.push_back({f.name, GerberLayerText(board, o)});
      job.push_back({f.name, f.layer, {}});
    } else {
      ExcellonText drill = MakeExcellon(board, opt.drillOptions);
      if (!drill.result.ok) return {drill.result, {}};
      set.files.push_back({f.name, std::move(drill.text)});
      job.push_back({f.name, std::nullopt, DrillFileFunction(board, opt.drillOptions)});
    }
  }
  set.files.push_back({plan.jobName, GerberJobFile(board, opt.name, job, opt.gerber)});
  return set;
}

ExportResult NotWritable(const fs::path& p) { return ExportResult::Failure("FileNotWritable", {p.string()}); }

// A file the set would replace must be one the user may replace: a regular file that is not
// marked read-only (or a link to one, which is then replaced where it points).
bool MayReplace(const fs::path& p, fs::path& target) {
  std::error_code ec;
  target = p;
  const fs::file_status link = fs::symlink_status(p, ec);
  if (!fs::exists(link)) return true;
  if (fs::is_symlink(link)) {
    target = fs::canonical(p, ec);
    if (ec) return false;
  }
  const fs::file_status st = fs::status(target, ec);
  if (ec || !fs::is_regular_file(st)) return false;
  constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  return (st.permissions() & anyWrite) != fs::perms::none;
}

void RemoveStaleWorkFolders(const fs::path& folder, const std::string& setName) {
  std::error_code ec;
  // Errors while listing or removing are ignored, because the new work folder gets a fresh name
  // anyway.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsGerberSetWorkFolder(it->path().filename().string(), setName)) {
      std::error_code rm;
      fs::remove_all(it->path(), rm);
    }
  }
}

bool MakeWorkFolder(const fs::path& folder, const std::string& setName, fs::path& work) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 16; ++attempt) {
    // The name joins the low 24 bits of the steady clock with a process-wide counter that changes
    // on every attempt, so the suffix holds only digits and '-' as IsGerberSetWorkFolder expects.
    // Sixteen existing names in a row end in failure.
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFFFF;
    work = folder / ("." + setName + std::string(kWorkInfix) + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (fs::create_directory(work, ec)) return true;  // false when it exists: try another name
  }
  return false;
}

}  // namespace

GerberExportOptions GerberSetLayerOptions(const GerberExportOptions& base, GerberLayer layer) {
  GerberExportOptions o = base;
  o.layer = layer;
  const GerberOptionControls c = GerberLayerClick(o);
  // Marks need punching. Pads and others are taken from base only where the layer offers them;
  // otherwise the layer's defaults from GerberLayerClick stay.
  o.punch = c.punch && base.punch;
  o.mark = o.punch && base.mark;
  if (c.pads) {
    o.pads = base.pads;
    o.padOffsetMm = base.padOffsetMm;
  }
  if (c.others) {
    o.others = base.others;
    o.othersOffsetMm = base.othersOffsetMm;
  }
  o.invert = c.invert && base.invert;
  return o;
}

std::string GerberSetName(const std::string& name) {
  std::string out;
  for (unsigned char c : name) out += (c < 0x20 || c == '/' || c == '\\' || c == 0x7F) ? '_' : char(c);
  // Leading spaces and dots and trailing spaces are cut: " ..a/b. " becomes "a_b.", and a name of
  // only spaces and dots gives "board".
  const size_t b = out.find_first_not_of(" ."), e = out.find_last_not_of(' ');
  return b == std::string::npos ? std::string("board") : out.substr(b, e - b + 1);
}

GerberSetPlan PlanGerberSet(const TPlatine& board, const GerberSetOptions& opt) {
  GerberSetPlan plan;
  const GerberLayerSet enabled = GerberLayersEnabled(board.Objects);
  for (size_t i = 0; i < kGerberLayerCount; ++i) {
    if (!enabled[i]) continue;
    const GerberLayer l = GerberLayer(i);
    // A two-layer board has no inner copper to make, even where a via reaches "every" layer.
    if ((l == GerberLayer::I1 || l == GerberLayer::I2) && !board.InnerLayers) {
      plan.skipped.push_back(l);
      continue;
    }
    plan.files.push_back({opt.name + "-" + GerberFileName(l, opt.language), l});
  }
  // The drill file is planned only when asked for and the board has at least one drill diameter
  // under the drill options; the job file name is set even for an empty plan.
  if (opt.drill && !DrillDiameters(board.Objects, opt.drillOptions.simple, opt.drillOptions.vias).empty())
    plan.files.push_back({opt.name + ".DRL", std::nullopt});
  plan.jobName = opt.name + ".gbrjob";
  return plan;
}

std::vector<std::string> ExistingGerberSetFiles(const GerberSetPlan& plan, const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const GerberSetFile& f : plan.files)
    if (fs::exists(fs::symlink_status(fs::path(folder) / f.name, ec))) out.push_back(f.name);
  if (fs::exists(fs::symlink_status(fs::path(folder) / plan.jobName, ec))) out.push_back(plan.jobName);
  return out;
}

bool IsGerberSetWorkFolder(std::string_view name, std::string_view setName) {
  // The name must be longer than '.' + setName + infix, so at least one suffix character follows:
  // for set "b", ".b.set-12-3" matches, while ".b.set-" and ".b.set-1a" do not.
  if (name.size() <= setName.size() + 1 + kWorkInfix.size() || name[0] != '.') return false;
  name.remove_prefix(1);
  if (!name.starts_with(setName)) return false;
  name.remove_prefix(setName.size());
  if (!name.starts_with(kWorkInfix)) return false;
  name.remove_prefix(kWorkInfix.size());
  for (char c : name)
    if (!(c >= '0' && c <= '9') && c != '-') return false;
  return true;
}

GerberSetResult WriteGerberSet(const TPlatine& board, const GerberSetOptions& opt, const std::string& folderName) {
  GerberSetResult out;
  const GerberSetPlan plan = PlanGerberSet(board, opt);
  out.skipped = plan.skipped;
  // With neither a layer nor a drill file, the set fails before anything is made or written.
  if (plan.files.empty()) {
    out.result = ExportResult::Failure("GerberSetEmpty");
    return out;
  }
  MadeSet set = MakeSet(board, opt, plan);
  if (!set.result.ok) {
    out.result = set.result;
    return out;
  }
  const fs::path folder(folderName);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    out.result = NotWritable(folder);
    return out;
  }
  std::vector<fs::path> targets;
  // Every target is checked before anything is written, so a refused file leaves the folder as it
  // was.
  for (const MadeFile& f : set.files) {
    fs::path target;
    if (!MayReplace(folder / f.name, target)) {
      out.result = NotWritable(folder / f.name);
      return out;
    }
    targets.push_back(target);
  }

  // Everything goes to disk beside the set first.
  RemoveStaleWorkFolders(folder, opt.name);
  fs::path work;
  if (!MakeWorkFolder(folder, opt.name, work)) {
    out.result = NotWritable(folder / set.files.front().name);
    return out;
  }
  auto cleanUp = [&] { fs::remove_all(work, ec); };
  // Relies on MakeSet putting the job file last, which also makes targets.back() the job file's
  // target.
  const size_t layerFiles = set.files.size() - 1;  // the job file is written in place, last
  for (size_t i = 0; i < layerFiles; ++i) {
    if (!WriteFileAtomically((work / set.files[i].name).string(), set.files[i].bytes).ok) {
      cleanUp();
      out.result = NotWritable(folder / set.files[i].name);
      return out;
    }
  }

  // From here the old set is replaced: without its job file while the files move in.
  fs::remove(targets.back(), ec);
  SyncFolderOf(targets.back().string());
  for (size_t i = 0; i < layerFiles; ++i) {
    std::error_code moved;
    fs::rename(work / set.files[i].name, targets[i], moved);
    // Another file system (a link pointing elsewhere): written there on its own.
    if (moved && !WriteFileAtomically(targets[i].string(), set.files[i].bytes).ok) {
      cleanUp();
      out.result = NotWritable(folder / set.files[i].name);
      return out;
    }
    // Each layer file is listed once it is in place, so a later failure still returns the names
    // already replaced.
    out.written.push_back(set.files[i].name);
  }
  // The moved files are synced before the job file appears; the work folder is removed only after
  // every file has left it.
  SyncFolderOf(targets.front().string());
  cleanUp();
  if (FileWriteResult job = WriteFileAtomically(targets.back().string(), set.files.back().bytes); !job.ok) {
    out.result = NotWritable(folder / set.files.back().name);
    return out;
  }
  out.written.push_back(set.files.back().name);
  out.result = {true, Message{"GerberSetWritten", {std::to_string(out.written.size()), folder.string()}}};
  return out;
}

}  // namespace tf
