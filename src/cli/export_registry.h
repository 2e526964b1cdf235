#pragma once
// Subcommands of "traceforge-cli export": each output registers itself from its own file, and the
// export command dispatches on the first argument.
#include <vector>

#include "cli/cli.h"

namespace tf::cli {

struct ExportCommand {
  const char* name;     // "gerber"
  const char* summary;  // one line
  const char* usage;    // printed when the subcommand is run without arguments or with bad ones
  CommandFn run;        // gets the arguments after the subcommand name
  OptionList options;   // for --help, and to name an unknown option
};

bool RegisterExport(const ExportCommand& c);
const std::vector<ExportCommand>& ExportCommands();

// Prints the usage of an export subcommand to stderr and returns kExitUsage.
int ExportUsage(const ExportCommand& c, const std::string& problem = "");

}  // namespace tf::cli

#define TF_CLI_EXPORT(...) \
  static const bool TF_CLI_CONCAT(tf_cli_export_registered_, __LINE__) = ::tf::cli::RegisterExport({__VA_ARGS__})
