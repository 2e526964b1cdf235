// netlist: places the parts of a netlist on a board (or brings the board up to a changed netlist)
// and writes the result; the report goes to stdout as text or JSON.
#include <cstdio>
#include <filesystem>

#include "cli/cli.h"
#include "cli/cli_args.h"
#include "cli/project_io.h"
#include "design/netlist_job.h"
#include "files/library_settings.h"
#include "files/settings.h"
#include "files/settings_companion.h"

namespace tf::cli {
namespace {

// The netlist command loads one board and runs RunNetlistJob with the netlist, the --library
// folders followed by the configured folders, an optional name map and the --remove-missing
// choice. It then saves the changed project to -o. The configured folders come from the settings
// file that ResolveConfigLocation finds from the running program's folder. Errors are printed one
// per line with the last one as the failure message; on success the report goes to stdout as text
// or JSON.
const char* const kUsage =
    "netlist FILE.tfl NETLIST [--board N] [--library DIR]... [--map FILE] [--remove-missing] [--json] -o OUT.tfl\n"
    "  NETLIST    a KiCad netlist (.net) or a PADS-PCB netlist\n"
    "  --library  a footprint folder (.pretty, a folder of them, or a macro folder) besides the configured ones\n"
    "  --map      lines \"netlist name = footprint name\" for footprints whose names differ";

std::string ProgramFolder() {
  std::error_code ec;
  // Reads the running program's path through /proc/self/exe; if that fails, "./" is used. The
  // result ends in '/' either way.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./") : exe.parent_path().string() + "/";
}

// The folders of the settings file: the library folders and the macro folder.
std::vector<std::string> ConfiguredFolders() {
  ConfigLocation where = ResolveConfigLocation(ProgramFolder());
  IniFile ini(where.SettingsFile());
  std::vector<std::string> folders = LoadLibraryFolders(ini);
  PanelSettings panel;
  panel.Load(ini);
  // The macro folder is appended after the library folders; an empty MakroOrdner falls back to the
  // default under the program folder.
  folders.push_back(panel.MakroOrdner.empty() ? FolderSettings::Defaults(where.programFolder).Makro
                                              : panel.MakroOrdner);
  return folders;
}

int RunNetlist(Context& ctx) {
  auto& a = ctx.args;
  std::string out, map;
  const std::optional<std::string> board = TakeBoardOption(a);
  const std::vector<std::string> libraries = TakeOptions(a, "--library");
  TakeOption(a, "--map", map);
  TakeOption(a, "-o", out);
  const bool removeMissing = TakeFlag(a, "--remove-missing");
  const bool json = TakeFlag(a, "--json");
  // Exactly two positionals must remain once the options are taken, and neither may start with
  // '-', which also catches an unknown option left over.
  if (a.size() != 2 || a[0].starts_with("-") || a[1].starts_with("-"))
    return Fail("netlist: a layout file and a netlist, please\nusage: " + std::string(kUsage));
  if (out.empty()) return Fail("netlist: where to? (-o OUT.tfl)\nusage: " + std::string(kUsage));

  TProjekt p;
  if (!LoadBoard(a[0], board, p, ctx)) return kExitUsage;
  NetlistJob job;
  job.netlist = a[1];
  job.libraries = libraries;
  // The --library folders come first in the list, followed by the configured ones.
  for (const std::string& f : ConfiguredFolders()) job.libraries.push_back(f);
  job.mapFile = map;
  job.removeMissing = removeMissing;
  NetlistImportResult r = RunNetlistJob(p.Objects(), p.working, job);
  if (!r.ok) {
    // Every error but the last goes to stderr here; the last one becomes the failure message.
    for (size_t i = 0; i + 1 < r.errors.size(); ++i)
      std::fprintf(stderr, "traceforge-cli: %s\n", Text(r.errors[i], ctx).c_str());
    return Fail(Text(r.errors.back(), ctx));
  }
  // The report is printed only after the file has been saved.
  if (!SaveProject(out, p, ctx)) return kExitUsage;
  std::string report = json ? NetlistReportJson(r.report, ctx.language) : NetlistReportText(r.report, ctx.language);
  std::fputs(report.c_str(), stdout);
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("netlist", "places the parts of a netlist on a board, or updates the board from a changed netlist",
               kUsage, RunNetlist,
               {kBoardOption,
                {"--library", "DIR", "a footprint folder besides the configured ones; may be repeated"},
                {"--map", "FILE", "lines \"netlist name = footprint name\" for footprints named differently"},
                {"--remove-missing", "", "remove the parts that are no longer in the netlist (else they are listed)"},
                {"--json", "", "print the report as JSON"},
                {"-o", "OUT.tfl", "the layout file to write"}});

}  // namespace tf::cli
