// export: one manufacturing or image output of a layout file, chosen by its subcommand.
#include <cstdio>
#include <string>

#include "cli/export_registry.h"

namespace tf::cli {

// Keeps the list of export subcommands and dispatches "export SUB ..." to the one named SUB.
// RegisterExport appends entries, and ExportCommands exposes them for dispatch and help. The list
// is a function-local static, so it exists before the first registration from any translation
// unit, whatever the order of static initialisation.
static std::vector<ExportCommand>& Registry() {
  static std::vector<ExportCommand> commands;
  return commands;
}

bool RegisterExport(const ExportCommand& c) {
  Registry().push_back(c);
  return true;
}

const std::vector<ExportCommand>& ExportCommands() { return Registry(); }

// Writes the problem, when there is one, and the subcommand's usage to stderr. It always returns
// kExitUsage, so callers can return its result directly.
int ExportUsage(const ExportCommand& c, const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "traceforge-cli: export %s: %s\n", c.name, problem.c_str());
  std::fprintf(stderr, "usage: traceforge-cli export %s\n", c.usage);
  return kExitUsage;
}

namespace {

int RunExport(Context& ctx) {
  // With no arguments, sub is empty and falls through to the "which output?" message.
  const std::string sub = ctx.args.empty() ? std::string() : ctx.args.front();
  if (sub == "--help" || sub == "-h") {
    PrintHelp("export SUBCOMMAND FILE [options]", "writes manufacturing data of one board", {});
    std::printf("\nsubcommands ('traceforge-cli export SUBCOMMAND --help' lists the options of one):\n");
    for (const ExportCommand& c : ExportCommands()) std::printf("  %-10s %s\n", c.name, c.summary);
    return kExitOk;
  }
  for (const ExportCommand& c : ExportCommands()) {
    if (sub != c.name) continue;
    // The subcommand name is removed here, so that the subcommand sees only its file and options.
    ctx.args.erase(ctx.args.begin());
    if (TakeFlag(ctx.args, "--help") || TakeFlag(ctx.args, "-h")) {
      PrintHelp(std::string("export ") + c.usage, c.summary, c.options);
      return kExitOk;
    }
    // With nothing after the subcommand name, only the usage is printed.
    if (ctx.args.empty()) return ExportUsage(c);
    // Any argument not declared in c.options is rejected before the subcommand runs, so each run
    // function only has to handle its own declared flags.
    if (const std::string bad = UnknownOption(ctx.args, c.options); !bad.empty())
      return ExportUsage(c, "unknown option '" + bad + "' ('traceforge-cli export " + std::string(c.name) +
                                " --help' explains every option)");
    return c.run(ctx);
  }
  // Unknown or missing subcommands list every registered output on stderr.
  std::fprintf(stderr, "traceforge-cli: export: %s\n",
               sub.empty() ? "which output?" : ("unknown output '" + sub + "'").c_str());
  for (const ExportCommand& c : ExportCommands()) std::fprintf(stderr, "  export %-10s %s\n", c.name, c.summary);
  return kExitUsage;
}

}  // namespace

TF_CLI_COMMAND("export", "writes manufacturing data (Gerber, Excellon, ...) of one board",
               "export SUBCOMMAND FILE [options]; run 'export SUBCOMMAND --help' for its options", RunExport, {});

}  // namespace tf::cli
