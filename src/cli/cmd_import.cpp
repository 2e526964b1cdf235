// import: Gerber files (one per layer) and an Excellon drill file into a layout file.
#include <cstdio>
#include <map>

#include "cli/cli.h"
#include "cli/project_io.h"
#include "import/gerber_import.h"

namespace tf::cli {
namespace {

// The import command collects Gerber, mask and drill file names from its options and checks them
// through a CliImportUi that answers every question itself. It then runs the Gerber import into
// either a new project or a board loaded with --into. Warnings and doubtful files are printed to
// stderr, and --strict turns any of them into kExitNotFaithful with nothing written. Only an
// import that succeeded and produced objects is saved to -o, after which a count of the board's
// objects per layer and kind goes to stdout.
const char* const kUsage =
    "import [--c1 F] [--s1 F] [--c2 F] [--s2 F] [--o F] [--i1 F] [--i2 F] [--m1 F] [--m2 F] [--drill F] "
    "[--unit auto|inch|mm] "
    "[--format 2.4|3.3|3.2] [--no-vias] [--merge-tracks] [--strict] [--into FILE.tfl [--board N]] -o OUT.tfl";

// Message boxes become lines on stderr; every CR starts a new line.
std::string Lines(std::string s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // CR LF and a lone CR each become one LF, and a lone LF is kept. "a\r\nb\r" becomes "a\nb\n",
    // and the loop below then drops the trailing LF, giving "a\nb".
    if (s[i] == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += '\n';
    } else {
      out += s[i];
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Unattended: the user named the files and the target on purpose, so every question of the window
// is answered yes, and the tool says what it did instead of asking.
struct CliImportUi : GerberImportUi {
  // Keeps a reference to the context, so the context must outlive this object; it is only needed
  // for Text.
  explicit CliImportUi(const Context& c) : ctx(c) {}
  // The message id is translated with Text and its line breaks are normalised by Lines before
  // printing.
  void Warn(const std::string&, const Message& text) override {
    std::fprintf(stderr, "traceforge-cli: %s\n", Lines(Text(text, ctx)).c_str());
  }
  bool AskYesNo(const std::string&, const Message& text) override {
    // Only the ImportNotGerber question is reported as ImportReadAsGerber; every other question is
    // reported as ImportReadAsExcellon.
    const char* statement = text.id == "ImportNotGerber" ? "ImportReadAsGerber" : "ImportReadAsExcellon";
    Warn("", {statement, text.args});
    // Each question answered yes counts as a doubt, which --strict later treats like a warning.
    ++doubts;
    return true;
  }
  // Always confirms, and prints ImportReplacedBoard instead of asking.
  bool ConfirmOkCancel(const std::string&, const Message&) override {
    Warn("", {"ImportReplacedBoard", {}});
    return true;
  }
  const Context& ctx;
  int doubts = 0;  // files read although they do not look like what they should be
};

// Kinds not listed here are all counted under "other objects".
const char* KindName(int kind) {
  switch (kind) {
    case kPad: return "pads";
    case kZone: return "zones";
    case kCircle: return "circles and arcs";
    case kTrack: return "tracks";
    case kSmdPad: return "SMD pads";
    default: return "other objects";
  }
}

// Layer numbers 1 to 7 have names; 0 and any number out of range print as "?".
const char* LayerName(int layer) {
  static const char* const kNames[] = {"?", "C1", "S1", "C2", "S2", "I1", "I2", "O"};
  return layer >= 1 && layer <= 7 ? kNames[layer] : kNames[0];
}

// board is a zero-based index and is printed plus one. The map is ordered by (layer, kind), so
// lines come out grouped by layer number.
void PrintCensus(const TProjekt& p, int board) {
  const Board& b = p.boards[size_t(board)];
  std::printf("board %d \"%s\": %zu objects\n", board + 1, b.Name().c_str(), b.rec.Objects.size());
  std::map<std::pair<int, int>, int> count;
  int vias = 0, slots = 0;
  for (const auto& o : b.rec.Objects) {
    ++count[{o->Layer, o->Kind}];
    // The bool adds 0 or 1, so only pads with Via set are counted.
    vias += o->Kind == kPad && o->Via;
    slots += IsSlot(*o);
  }
  for (const auto& [key, n] : count) std::printf("  %-2s %-16s %d\n", LayerName(key.first), KindName(key.second), n);
  if (vias) std::printf("  through-plated pads: %d\n", vias);
  if (slots) std::printf("  slots: %d\n", slots);
}

// Prints the problem followed by this command's usage line.
int Usage(const std::string& problem) { return Fail(problem + "\nusage: traceforge-cli " + kUsage); }

int RunImport(Context& ctx) {
  auto& a = ctx.args;
  GerberImportOptions o;
  // The flags must stay in the same order as the slots of o.gerberFiles that they fill.
  static const char* const kFieldFlags[kGerberFieldCount] = {"--c1", "--s1", "--c2", "--s2", "--o", "--i1", "--i2"};
  bool any = false;
  // |= on bool does not short-circuit, so every option is taken out of a even after one has been
  // found.
  for (int i = 0; i < kGerberFieldCount; ++i) any |= TakeOption(a, kFieldFlags[i], o.gerberFiles[size_t(i)]);
  any |= TakeOption(a, "--drill", o.drillFile);
  any |= TakeOption(a, "--m1", o.maskFiles[0]);
  any |= TakeOption(a, "--m2", o.maskFiles[1]);
  std::string unit, format, into, out;
  if (TakeOption(a, "--unit", unit)) {
    if (unit == "auto")
      o.unit = ExcellonUnit::Auto;
    else if (unit == "inch")
      o.unit = ExcellonUnit::Inch;
    else if (unit == "mm")
      o.unit = ExcellonUnit::Mm;
    else
      return Usage("unknown unit '" + unit + "'");
  }
  if (TakeOption(a, "--format", format)) {
    if (format == "2.4")
      o.format = kExcellonFormat24;
    else if (format == "3.3")
      o.format = kExcellonFormat33;
    else if (format == "3.2")
      o.format = kExcellonFormat32;
    else
      return Usage("unknown number format '" + format + "'");
  }
  // Vias are created by default; --no-vias turns this off.
  o.createVias = !TakeFlag(a, "--no-vias");
  o.mergeTracks = TakeFlag(a, "--merge-tracks");
  const bool strict = TakeFlag(a, "--strict");
  o.intoCurrentBoard = TakeOption(a, "--into", into);
  const std::optional<std::string> board = TakeBoardOption(a);
  TakeOption(a, "-o", out);
  // import takes no positional argument, so anything left once all options are taken is an error.
  if (!a.empty()) return Usage("unknown argument '" + a.front() + "'");
  if (!any) return Usage("no file to import");
  if (out.empty()) return Usage("-o OUT.tfl is missing");
  // --board chooses a board of the --into file and means nothing without it.
  if (board && !o.intoCurrentBoard) return Usage("--board needs --into");

  CliImportUi ui(ctx);
  // Files are checked before any project is loaded or created, and the ui may answer questions
  // here and count doubts.
  if (!CheckImportFiles(o, ui)) return kExitUsage;

  TProjekt p;
  p.language = ctx.language;
  if (o.intoCurrentBoard) {
    if (!LoadBoard(into, board, p, ctx)) return kExitUsage;
  } else {
    NewProject(p, nullptr);
  }
  GerberImportResult r = RunGerberImport(p, o, &ui);
  // A new project holds only the imported board.
  if (!o.intoCurrentBoard && p.boards.size() == 2 && p.boards[0].rec.Objects.empty()) {
    // Deleting the empty first board moves the imported one down, so r.board is taken from p.shown
    // afterwards because the old index no longer holds.
    DeleteBoard(p, 0);
    r.board = p.shown;
  }
  // Warnings are printed even when --strict will reject the import right after.
  for (const Message& w : r.warnings) std::fprintf(stderr, "traceforge-cli: warning: %s\n", Lines(Text(w, ctx)).c_str());
  // A failed or empty import leaves no file behind: a half-read board is not worth keeping.
  if (!r.error.empty()) return Fail(Lines(Text(r.error, ctx)) + "\n" + Text({"ImportNoFileWritten", {out}}, ctx));
  // Warnings and doubts are added together: two warnings and one doubt report 3.
  if (strict && (!r.warnings.empty() || ui.doubts > 0)) {
    Fail(Text({"ImportStrictFailed", {std::to_string(r.warnings.size() + size_t(ui.doubts))}}, ctx) + "\n" +
         Text({"ImportNoFileWritten", {out}}, ctx));
    return kExitNotFaithful;
  }
  // An import that produced no objects also writes nothing.
  if (p.boards[size_t(r.board)].rec.Objects.empty())
    return Fail(Text({"ImportNothing", {}}, ctx) + "\n" + Text({"ImportNoFileWritten", {out}}, ctx));
  // Board settings are stored into the project before saving.
  StoreBoardSettings(p);
  if (!SaveProject(out, p, ctx)) return kExitUsage;
  // The census is printed only after the save has succeeded.
  PrintCensus(p, r.board);
  return kExitOk;
}

}  // namespace

// Registers the command with its help table; kBoardOption is listed among the file options.
TF_CLI_COMMAND("import", "Gerber and Excellon files into a layout file", kUsage, RunImport,
               {{"--c1", "FILE", "Gerber file of copper layer C1 (top)"},
                {"--s1", "FILE", "Gerber file of silkscreen S1"},
                {"--c2", "FILE", "Gerber file of copper layer C2 (bottom)"},
                {"--s2", "FILE", "Gerber file of silkscreen S2"},
                {"--o", "FILE", "Gerber file of the outline layer O"},
                {"--i1", "FILE", "Gerber file of inner copper layer I1"},
                {"--i2", "FILE", "Gerber file of inner copper layer I2"},
                {"--m1", "FILE", "Gerber file of the solder mask over C1: the openings of the copper under it"},
                {"--m2", "FILE", "Gerber file of the solder mask under C2"},
                {"--drill", "FILE", "Excellon drill file; its holes go into the pads under them"},
                {"--unit", "auto|inch|mm", "unit of the drill file (default: as its header says, else inch)"},
                {"--format", "2.4|3.3|3.2", "digits of drill coordinates (default: as its header says)"},
                {"--no-vias", "", "keep pads of C1 and C2 under one hole apart instead of one through-plated pad"},
                {"--merge-tracks", "", "join tracks and arcs that continue each other"},
                {"--strict", "", "treat every warning as an error: exit 3 and write nothing"},
                {"--into", "FILE.tfl", "import into a board of this layout, replacing its objects"},
                kBoardOption,
                {"-o", "OUT.tfl", "the layout file to write"}});

}  // namespace tf::cli
