#pragma once
// Loading and saving projects for the commands of traceforge-cli; errors go to stderr, naming
// the file, in the language of the command line.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "model/projekt.h"

namespace tf::cli {

// Reads a layout file of any version into `p` (replacing it). Prints the error and returns false
// when the file cannot be read. Notices of old versions (the C1/C2 exchange) go to stderr.
bool LoadProject(const std::string& path, TProjekt& p, Context& ctx);

// Writes `p` with the normal writer (version 5, or 6 with components); prints the error and returns false on failure.
bool SaveProject(const std::string& path, TProjekt& p, Context& ctx);

// The value of "--board N" (1-based, in tab order) taken from `args`, if given.
std::optional<std::string> TakeBoardOption(std::vector<std::string>& args);

// Shows board N, or without a number the board that was shown, and returns it; prints an error
// and returns nullptr for a bad N.
TPlatine* SelectBoard(TProjekt& p, const std::optional<std::string>& board);

// LoadProject followed by SelectBoard: the board an output or check command works on.
TPlatine* LoadBoard(const std::string& path, const std::optional<std::string>& board, TProjekt& p, Context& ctx);

// The text of a message in the command line's language.
std::string Text(const Message& m, const Context& ctx);

// An output that could not be written: the message, prefixed with the path unless it names it.
int FailOutput(const std::string& path, const Message& m, const Context& ctx);

// Where a command reports what it wrote: standard error once the output itself ("-o -") takes
// standard output, so a pipe receives the file alone.
std::FILE* ReportStream(const std::string& output);

// Writes an output file all or nothing; prints the error and returns false on failure.
bool WriteOutput(const std::string& path, const std::string& text, const Context& ctx);

}  // namespace tf::cli
