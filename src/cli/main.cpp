/*
 * Holds the command registry that each command's static registration fills, the argument helpers
 * the commands share, and main. main picks the command named by the first argument, sets the
 * language from the installed file and then any --language, answers --help itself for every
 * command but export, rejects unknown "--" options, and runs the command, turning any exception
 * into a message. The Take helpers remove what they match from Context::args, so each command
 * takes its options first and treats the rest as positionals.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/cli.h"
#include "cli/project_io.h"
#include "util/job_limit.h"

namespace tf::cli {

static std::vector<Command>& Registry() {
  // A function-local static is built on first use, so registrations from other files' static
  // initialisers find it ready whatever their order.
  static std::vector<Command> commands;
  return commands;
}

bool Register(const Command& c) {
  Registry().push_back(c);
  return true;
}

const std::vector<Command>& Commands() { return Registry(); }

int Fail(const std::string& message) {
  std::fprintf(stderr, "traceforge-cli: %s\n", message.c_str());
  return kExitUsage;
}

// Removes only the first occurrence; a repeated flag leaves the others in args.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == flag) {
      args.erase(args.begin() + long(i));
      return true;
    }
  }
  return false;
}

bool TakeOption(std::vector<std::string>& args, const std::string& flag, std::string& value) {
  // Stopping one before the end means a flag given as the last word with no value is not taken and
  // stays in args.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == flag) {
      value = args[i + 1];
      args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
      return true;
    }
  }
  return false;
}

std::vector<std::string> TakeOptions(std::vector<std::string>& args, const std::string& flag) {
  std::vector<std::string> values;
  std::string v;
  while (TakeOption(args, flag, v)) values.push_back(v);
  return values;
}

// The installed language file next to the binary: "[Sprache]" / "Sprache=<0|1|2>"-style contents
// are read by the settings module; here only the digit after '=' matters.
static int InstalledLanguage(const char* argv0) {
  std::string dir = argv0;
  size_t slash = dir.find_last_of('/');
  dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
  std::ifstream in(dir + "/SPRACHE.INI");
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    // Returns the digit after the first '=' of the first line where it is 0, 1 or 2; a missing
    // file or no such line gives 1, the same code as "en".
    if (eq != std::string::npos && eq + 1 < line.size() && line[eq + 1] >= '0' && line[eq + 1] <= '2')
      return line[eq + 1] - '0';
  }
  return 1;
}

static int ParseLanguage(const std::string& s) {
  if (s == "zh" || s == "0") return 0;
  if (s == "fr" || s == "2") return 2;
  if (s == "en" || s == "1") return 1;
  return -1;
}

static void PrintCommands() {
  std::printf("usage: traceforge-cli COMMAND [ARGS] [--language en|zh|fr]\n       traceforge-cli --version\n\ncommands:\n");
  for (const Command& c : Commands()) std::printf("  %-18s %s\n", c.name, c.summary);
  std::printf("\n'traceforge-cli COMMAND --help' describes one command and its options.\n");
}

void PrintHelp(const std::string& usage, const char* summary, const OptionList& options) {
  std::printf("usage: traceforge-cli %s\n\n%s\n", usage.c_str(), summary);
  if (options.empty()) return;
  std::printf("\noptions:\n");
  for (const OptionHelp& o : options) {
    // An empty value string, as flags have, prints the option name alone.
    std::string left = std::string(o.name) + (*o.value ? std::string(" ") + o.value : std::string());
    std::printf("  %-24s %s\n", left.c_str(), o.help);
  }
}

std::string UnknownOption(const std::vector<std::string>& args, const OptionList& options) {
  for (const std::string& a : args) {
    // Only words of at least three characters starting with "--" are checked, so positionals and
    // single-dash words are never reported.
    if (a.size() < 3 || a[0] != '-' || a[1] != '-') continue;
    bool known = false;
    for (const OptionHelp& o : options) known = known || a == o.name;
    if (!known) return a;
  }
  return {};
}

}  // namespace tf::cli

int main(int argc, char** argv) {
  using namespace tf::cli;
  if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
    PrintCommands();
    // No arguments at all is a usage error, while an explicit --help succeeds.
    return argc < 2 ? kExitUsage : kExitOk;
  }
  if (std::string(argv[1]) == "--version") {
    std::printf("traceforge-cli %s\n", TF_VERSION);
    return kExitOk;
  }
  std::string name = argv[1];
  const Command* cmd = nullptr;
  for (const Command& c : Commands())
    if (name == c.name) cmd = &c;
  if (!cmd) return Fail("unknown command '" + name + "' (see --help)");
  Context ctx;
  ctx.language = InstalledLanguage(argv[0]);
  for (int i = 2; i < argc; ++i) ctx.args.emplace_back(argv[i]);
  std::string lang;
  // --language is taken before the help and unknown-option checks, so every command accepts it.
  if (TakeOption(ctx.args, "--language", lang)) {
    ctx.language = ParseLanguage(lang);
    if (ctx.language < 0) return Fail("unknown language '" + lang + "' (en, zh or fr)");
  }
  // "export" has subcommands with options of their own; it checks and explains them itself.
  const bool dispatches = name == "export";
  if (!dispatches && (TakeFlag(ctx.args, "--help") || TakeFlag(ctx.args, "-h"))) {
    PrintHelp(cmd->usage, cmd->summary, cmd->options);
    return kExitOk;
  }
  if (const std::string bad = UnknownOption(ctx.args, cmd->options); !dispatches && !bad.empty())
    return Fail("unknown option '" + bad + "'\nusage: traceforge-cli " + cmd->usage +
                "\n('traceforge-cli " + name + " --help' explains every option)");
  // A job that runs out of memory or meets an internal limit ends with a message, not an abort.
  try {
    return cmd->run(ctx);
  } catch (...) {
    // CurrentJobFailure supplies the message, which is printed translated and returned as
    // kExitUsage.
    return Fail(Text(tf::CurrentJobFailure(), ctx));
  }
}
