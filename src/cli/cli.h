#pragma once
// traceforge-cli: each command lives in its own cmd_*.cpp and registers itself here.
#include <string>
#include <vector>

namespace tf::cli {

struct Context {
  int language = 1;                // --language en|zh|fr (default: SPRACHE.INI next to the binary, else en)
  std::vector<std::string> args;   // the command's own arguments, without the command name
};

using CommandFn = int (*)(Context&);

// One option of a command as --help explains it, on one line.
struct OptionHelp {
  const char* name;   // "--board", "-o"
  const char* value;  // "N"; "" for a switch
  const char* help;
};
using OptionList = std::vector<OptionHelp>;

inline const OptionHelp kBoardOption{"--board", "N", "the board to work on, numbered from 1 in tab order (default: the shown one)"};

struct Command {
  const char* name;
  const char* summary;
  const char* usage;  // printed by --help
  CommandFn run;
  OptionList options;  // every option the command takes; any other "--word" is refused by name
};

// "usage: traceforge-cli <usage>", the summary and one line per option.
void PrintHelp(const std::string& usage, const char* summary, const OptionList& options);
// The first argument that looks like an option ("--word") the list does not hold; empty when none.
std::string UnknownOption(const std::vector<std::string>& args, const OptionList& options);

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNotFaithful = 3;  // import --strict: something was not followed exactly

bool Register(const Command& c);
const std::vector<Command>& Commands();

// Prints "traceforge-cli: <message>" to stderr and returns kExitUsage.
int Fail(const std::string& message);

// Small argument helpers: take the value after a flag ("--board 2"); removes both from args.
bool TakeFlag(std::vector<std::string>& args, const std::string& flag);
bool TakeOption(std::vector<std::string>& args, const std::string& flag, std::string& value);
// All values of a repeated option ("--set A=1 --set B=2").
std::vector<std::string> TakeOptions(std::vector<std::string>& args, const std::string& flag);

}  // namespace tf::cli

#define TF_CLI_CONCAT2(a, b) a##b
#define TF_CLI_CONCAT(a, b) TF_CLI_CONCAT2(a, b)
#define TF_CLI_COMMAND(...) \
  static const bool TF_CLI_CONCAT(tf_cli_registered_, __LINE__) = ::tf::cli::Register({__VA_ARGS__})
