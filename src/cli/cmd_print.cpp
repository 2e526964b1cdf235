// print: the board as the print dialog prints it, into a PDF file.
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include "cli/cli.h"
#include "cli/cli_args.h"
#include "cli/gui_session.h"
#include "cli/project_io.h"
#include "output/print_options.h"
#include "view/print_render.h"
#include "view/template_paint.h"

namespace tf::cli {
namespace {

// The print command parses its options into a Request, loads one board, works out where the board
// sits on the page, loads the board's two template pictures if asked, and writes a PDF through
// WritePrintPdf. ParseRequest fills PrintOptions directly and keeps the values only this file uses
// beside them: offset, centring, mil, page and orientation. Placement needs the page layout and
// the PrintDivisor of the parsed options, so it runs after parsing and loading. The page always
// has 5 mm margins.
const char* const kUsage =
    "print FILE [--board N] --pdf OUT.pdf [--layers C1,S1,C2,S2,I1,I2,O] [--mirror] [--invert] [--soldermask1] "
    "[--soldermask2] [--drill-plan] [--mil] [--targets] [--outline] [--scanned-copy] [--scale PERCENT|1:1] "
    "[--tiles NXxNY] [--spacing MM] [--offset X,Y | --centre] [--calibrate X,Y] [--page A4|A3|A5|Letter|Legal] "
    "[--landscape] [--no-info]";

// getline drops an empty last field, so a trailing separator adds one back: "a,b," gives {"a",
// "b", ""}, ",a" gives {"", "a"}, and "" gives no parts.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!s.empty() && s.back() == sep) parts.push_back("");
  return parts;
}

// Needs exactly two numbers: "1,2" gives 1 and 2, while "1" or "1,2,3" fail. x and y are changed
// only on success.
bool ParsePair(const std::string& s, char sep, double& x, double& y) {
  const std::vector<std::string> p = Split(s, sep);
  if (p.size() != 2) return false;
  auto a = ParseMm(p[0]), b = ParseMm(p[1]);
  if (!a || !b) return false;
  x = *a;
  y = *b;
  return true;
}

// Clears every layer first, so the list replaces the default. An empty item, as in "C1,,O", is
// unknown and fails, while an empty list gives no parts and leaves every layer off.
bool ParseLayers(const std::string& list, PrintOptions& o, std::string& problem) {
  static const char* const names[] = {"C1", "S1", "C2", "S2", "I1", "I2", "O"};
  o.layers = {};
  for (const std::string& code : Split(list, ',')) {
    bool known = false;
    for (int l = 0; l < kLayerCount; ++l)
      if (code == names[l]) known = o.layers[size_t(l)] = true;
    if (!known) {
      problem = "--layers: unknown layer '" + code + "' (C1, S1, C2, S2, I1, I2, O)";
      return false;
    }
  }
  return true;
}

// "1:1" returns without changes, keeping the default one-to-one print.
bool ParseScale(const std::string& s, PrintOptions& o, std::string& problem) {
  if (s == "1:1") return true;
  std::string digits = s;
  if (!digits.empty() && digits.back() == '%') digits.pop_back();
  const auto v = ParseMm(digits);
  const int percent = v ? int(*v) : 0;
  // The percentage must be whole and a multiple of 5, and it is stored as a position of percent /
  // 5: "150" or "150%" gives 30, while "152" fails the step test.
  if (!v || *v != percent || percent % 5 != 0 || percent / 5 < kMinScalePosition || percent / 5 > kMaxScalePosition) {
    problem = "--scale " + s + ": 1:1 or a percentage from 10 to 500 in steps of 5";
    return false;
  }
  o.oneToOne = false;
  o.scalePosition = percent / 5;
  return true;
}

// Splits on lowercase 'x' only: "2x1" gives two copies across and one down, while "2X1" fails.
bool ParseTiles(const std::string& s, PrintOptions& o, std::string& problem) {
  const std::vector<std::string> p = Split(s, 'x');
  auto nx = p.size() == 2 ? ParseMm(p[0]) : std::nullopt, ny = p.size() == 2 ? ParseMm(p[1]) : std::nullopt;
  if (!nx || !ny || *nx != int(*nx) || *ny != int(*ny) || *nx < 1 || *ny < 1 || *nx > kMaxTiles || *ny > kMaxTiles) {
    problem = "--tiles " + s + ": NXxNY with 1 to 20 copies each way, e.g. 2x1";
    return false;
  }
  o.tilesX = int(*nx);
  o.tilesY = int(*ny);
  return true;
}

// Page names are matched exactly, so "a4" is unknown.
std::optional<QPageSize> PageSize(const std::string& name) {
  static const std::pair<const char*, QPageSize::PageSizeId> sizes[] = {{"A4", QPageSize::A4},
                                                                        {"A3", QPageSize::A3},
                                                                        {"A5", QPageSize::A5},
                                                                        {"Letter", QPageSize::Letter},
                                                                        {"Legal", QPageSize::Legal}};
  for (const auto& [n, id] : sizes)
    if (name == n) return QPageSize(id);
  return std::nullopt;
}

// Everything but the file names; the rest of the arguments is left in `a`.
struct Request {
  PrintOptions options;
  std::optional<std::pair<double, double>> offsetMm;
  bool centre = false, mil = false, landscape = false;
  std::string page = "A4";
};

bool ParseRequest(std::vector<std::string>& a, Request& r, std::string& problem) {
  PrintOptions& o = r.options;
  std::string v;
  if (TakeOption(a, "--layers", v) && !ParseLayers(v, o, problem)) return false;
  o.mirror = TakeFlag(a, "--mirror");
  o.invert = TakeFlag(a, "--invert");
  o.soldermask1 = TakeFlag(a, "--soldermask1");
  o.soldermask2 = TakeFlag(a, "--soldermask2");
  o.drillPlan = TakeFlag(a, "--drill-plan");
  o.targets = TakeFlag(a, "--targets");
  o.outline = TakeFlag(a, "--outline");
  o.scannedCopy = TakeFlag(a, "--scanned-copy");
  o.saved.Infozeile = !TakeFlag(a, "--no-info");
  r.mil = TakeFlag(a, "--mil");
  r.centre = TakeFlag(a, "--centre");
  r.landscape = TakeFlag(a, "--landscape");
  if (TakeOption(a, "--scale", v) && !ParseScale(v, o, problem)) return false;
  if (TakeOption(a, "--tiles", v) && !ParseTiles(v, o, problem)) return false;
  if (TakeOption(a, "--spacing", v)) {
    auto mm = ParseMm(v);
    if (!mm || *mm < 0 || *mm > kMaxTileSpacingMm) {
      problem = "--spacing " + v + ": a distance in mm from 0 to 50";
      return false;
    }
    // The spacing is rounded to 0.1 mm: 2.34 becomes 2.3.
    o.spacingMm = std::round(*mm * 10) / 10;
  }
  if (TakeOption(a, "--calibrate", v) &&
      (!ParsePair(v, ',', o.calibrationX, o.calibrationY) || !CalibrationInRange(o.calibrationX, o.calibrationY))) {
    problem = "--calibrate " + v + ": X,Y factors from 0.8 to 1.2";
    return false;
  }
  if (TakeOption(a, "--offset", v)) {
    double x = 0, y = 0;
    if (!ParsePair(v, ',', x, y)) {
      problem = "--offset " + v + ": X,Y in mm";
      return false;
    }
    r.offsetMm = {x, y};
  }
  // The two placements exclude each other, whatever order they were given in.
  if (r.offsetMm && r.centre) {
    problem = "--offset and --centre together";
    return false;
  }
  // A4 stays when --page is absent; the check below also covers a page given by name.
  if (TakeOption(a, "--page", v)) r.page = v;
  if (!PageSize(r.page)) {
    problem = "--page " + r.page + ": A4, A3, A5, Letter or Legal";
    return false;
  }
  return true;
}

// The board's template pictures; a relative name is taken from the layout file's folder.
std::optional<PrintTemplate> LoadTemplate(const std::string& name, int dpi, int ox, int oy, const std::string& layout) {
  if (name.empty()) return std::nullopt;
  std::filesystem::path p(name);
  if (p.is_relative()) p = std::filesystem::path(layout).parent_path() / p;
  std::optional<TemplatePicture> picture = ReadTemplatePicture(p.string());  // regular files only, never blocks
  if (!picture) {
    std::fprintf(stderr, "traceforge-cli: %s: template picture not readable, printed without it\n", p.string().c_str());
    return std::nullopt;
  }
  return PrintTemplate{std::move(picture->picture), dpi, ox, oy};
}

int RunPrint(Context& ctx) {
  auto& a = ctx.args;
  std::string out, problem;
  // --pdf and --board are taken before ParseRequest and SinglePositional, so only the layout file
  // is left.
  TakeOption(a, "--pdf", out);
  const std::optional<std::string> boardArg = TakeBoardOption(a);
  Request r;
  if (!ParseRequest(a, r, problem)) return Fail(problem);
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return Fail(problem);
  if (out.empty()) return Fail("--pdf OUT.pdf is missing");

  TProjekt project;
  TPlatine* board = LoadBoard(file, boardArg, project, ctx);
  if (!board) return kExitUsage;
  EnsureGuiSession();

  PrintOptions& o = r.options;
  // PageSize cannot be empty here because ParseRequest already rejected unknown page names.
  const QPageLayout layout(*PageSize(r.page), r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
  // The printable rectangle in millimetres is used only for centring.
  const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
  const double a1 = PrintDivisor(o);
  if (r.offsetMm) {
    // Millimetres become hundredths, scaled by the divisor and divided by the calibration; only X
    // is negated. With divisor 1 and factors 1, --offset 1,1 gives offsetX -100 and offsetY 100.
    o.offsetX = -r.offsetMm->first * 100 * a1 / o.calibrationX;
    o.offsetY = r.offsetMm->second * 100 * a1 / o.calibrationY;
  } else if (r.centre) {
    // Centring happens only when PrintContentRect finds something to print.
    if (auto content = PrintContentRect(board->Objects, o, board->SizeX, board->SizeY))
      CentreOn(o, *content, board->SizeX, board->SizeY, printable.width(), printable.height());
  } else {
    o.offsetX *= a1;  // 1 mm from the corner at any scale
    o.offsetY *= a1;
  }

  std::optional<PrintTemplate> templates[2];
  // The template pictures are loaded only with --scanned-copy; otherwise both stay empty.
  if (o.scannedCopy) {
    templates[0] =
        LoadTemplate(board->Template1File, board->Template1Dpi, board->Template1OffsetX, board->Template1OffsetY, file);
    templates[1] =
        LoadTemplate(board->Template2File, board->Template2Dpi, board->Template2OffsetX, board->Template2OffsetY, file);
  }
  PrintJob job;
  job.board = board;
  job.objects = &board->Objects;
  job.options = o;
  job.mil = r.mil;
  // The job points into the local templates array, which lives until WritePrintPdf has returned.
  for (int i = 0; i < 2; ++i) job.templates[i] = templates[i] ? &*templates[i] : nullptr;

  PrintPdfRequest req;
  req.path = out;
  req.layout = layout;
  req.title = PrintTitle(file);
  // The info line uses the layout file name and the shown board's name.
  req.info = QString::fromStdString(PrintInfoText(file, project.ShownBoard().Name()));
  const PrintResult res = WritePrintPdf(job, req);
  // A failed write is reported with the PDF path and the writer's error.
  if (!res.ok) return FailOutput(out, res.error, ctx);
  std::fprintf(ReportStream(out), "%s\n", out.c_str());
  return kExitOk;
}

}  // namespace

TF_CLI_COMMAND("print", "prints one board true to scale into a PDF file, as the print dialog does", kUsage, RunPrint,
               {kBoardOption,
                {"--pdf", "OUT.pdf", "the PDF file to write"},
                {"--layers", "L,L,...", "the layers to print (default all): C1 S1 C2 S2 I1 I2 O"},
                {"--mirror", "", "print right to left"},
                {"--invert", "", "negative: white objects on the layer colour"},
                {"--soldermask1", "", "the solder-mask openings of C1"},
                {"--soldermask2", "", "the solder-mask openings of C2"},
                {"--drill-plan", "", "a cross and the diameter at every drill hole"},
                {"--mil", "", "drill-plan diameters in mil instead of mm"},
                {"--targets", "", "registration crosses at the board corners"},
                {"--outline", "", "the board rectangle"},
                {"--scanned-copy", "", "the board's template pictures under C1 and C2"},
                {"--scale", "PERCENT|1:1", "1:1 (default) or 10 to 500 percent in steps of 5"},
                {"--tiles", "NXxNY", "copies side by side and below each other (1 to 20 each)"},
                {"--spacing", "MM", "distance between the copies (0 to 50 mm)"},
                {"--offset", "X,Y", "the board's top-left corner in mm from the printable area's (default 1,1)"},
                {"--centre", "", "centre what is printed on the printable area"},
                {"--calibrate", "X,Y", "printer correction factors (0.8 to 1.2)"},
                {"--page", "SIZE", "A4 (default), A3, A5, Letter or Legal; 5 mm margins"},
                {"--landscape", "", "the page turned sideways"},
                {"--no-info", "", "without the info line at the foot of the page"}});

}  // namespace tf::cli
