// export image: a picture of the board as the window's picture export paints it.
#include <cstdio>
#include <string>

#include "cli/cli_args.h"
#include "cli/export_registry.h"
#include "cli/gui_session.h"
#include "cli/project_io.h"
#include "view/emf_export.h"
#include "view/image_export.h"

namespace tf::cli {
namespace {

// The image command checks its arguments, finds the requested format in kFormats, loads one board
// and hands a RenderJob to that format's writer. Every entry except emf uses the Write template,
// which only fixes the format field before calling ExportBoardImage. emf goes through WriteEmf,
// which turns the same options into EmfExportOptions. The GUI session is started only after the
// board has loaded, just before painting.
const char* const kUsage =
    "image FILE [--board N] --format bmp|jpeg|gif|png|svg|emf [--dpi N] [--bw] [--mirror] -o OUT";

using PictureWriter = ExportResult (*)(const RenderJob& job, const ImageExportOptions& o, const std::string& path);

template <ImageFormat F>
ExportResult Write(const RenderJob& job, const ImageExportOptions& chosen, const std::string& path) {
  // Copies the caller's options so each table entry can set its own format without changing them.
  ImageExportOptions o = chosen;
  o.format = F;
  return ExportBoardImage(job, o, path);
}

// The metafile is drawn at the picture's resolution: 1 mm = dpi / 25.4 pixels.
ExportResult WriteEmf(const RenderJob& job, const ImageExportOptions& o, const std::string& path) {
  EmfExportOptions e;
  // At 300 dpi this gives a zoom of 300 / 2540, about 0.118.
  e.zoom = o.dpi / 2540.0;
  e.mirrored = o.mirrored;
  e.render = job.options;
  return WriteBoardEmf(path, *job.board, *job.objects, job.scheme, e);
}

struct PictureFormat {
  const char* name;
  PictureWriter write;
  bool blackWhite;  // whether --bw applies
};

// One line per format.
const PictureFormat kFormats[] = {
    {"bmp", Write<ImageFormat::Bmp>, true},   {"jpeg", Write<ImageFormat::Jpeg>, false},
    {"jpg", Write<ImageFormat::Jpeg>, false}, {"gif", Write<ImageFormat::Gif>, false},
    {"png", Write<ImageFormat::Png>, true},   {"svg", Write<ImageFormat::Svg>, false},
    {"emf", WriteEmf, false},
};

// The match is exact and case-sensitive. "jpg" and "jpeg" are separate entries with the same
// writer, and an unknown name gives nullptr.
const PictureFormat* FindFormat(const std::string& name) {
  for (const PictureFormat& f : kFormats)
    if (name == f.name) return &f;
  return nullptr;
}

// Lists every table entry separated by spaces, aliases included: "bmp jpeg jpg gif png svg emf".
std::string FormatNames() {
  std::string s;
  for (const PictureFormat& f : kFormats) s += (s.empty() ? "" : " ") + std::string(f.name);
  return s;
}

const ExportCommand& Self();

int RunImage(Context& ctx) {
  auto& a = ctx.args;
  std::string out, formatName, dpiText, problem;
  TakeOption(a, "-o", out);
  // All options are taken before SinglePositional, so the layout file must be the only argument
  // left.
  const bool hasFormat = TakeOption(a, "--format", formatName);
  const bool hasDpi = TakeOption(a, "--dpi", dpiText);
  const std::optional<std::string> board = TakeBoardOption(a);
  ImageExportOptions o;
  o.blackWhite = TakeFlag(a, "--bw");
  o.mirrored = TakeFlag(a, "--mirror");
  const std::string file = SinglePositional(a, problem);
  if (file.empty()) return ExportUsage(Self(), problem);
  if (out.empty()) return ExportUsage(Self(), "-o OUT is missing");
  if (!hasFormat) return ExportUsage(Self(), "--format is missing (" + FormatNames() + ")");
  const PictureFormat* format = FindFormat(formatName);
  if (!format) return ExportUsage(Self(), "unknown format '" + formatName + "' (" + FormatNames() + ")");
  // --bw is refused for any format whose entry has blackWhite false, e.g. jpeg or emf.
  if (o.blackWhite && !format->blackWhite) return ExportUsage(Self(), "--bw does not apply to " + formatName);
  if (hasDpi) {
    const std::optional<double> dpi = ParseMm(dpiText);
    // The resolution is read with ParseMm, so it must be compared with its integer part: 300
    // passes, while 300.5 fails the whole-number test.
    if (!dpi || *dpi != double(int(*dpi)) || *dpi < kMinExportDpi || *dpi > kMaxExportDpi)
      return ExportUsage(Self(), "--dpi " + dpiText + ": a whole number from " + std::to_string(kMinExportDpi) +
                                     " to " + std::to_string(kMaxExportDpi));
    o.dpi = int(*dpi);
  }

  TProjekt p;
  TPlatine* b = LoadBoard(file, board, p, ctx);
  if (!b) return kExitUsage;
  // The GUI session starts only after the arguments and the board have been accepted, so usage
  // errors never start it.
  EnsureGuiSession();
  RenderJob job;
  job.board = b;
  job.objects = &b->Objects;
  const ExportResult r = format->write(job, o, out);
  // A writer failure is reported with the output path and the writer's message.
  if (!r.ok) return FailOutput(out, r.message, ctx);
  std::fprintf(ReportStream(out), "%s\n", out.c_str());
  return kExitOk;
}

const ExportCommand& Self() {
  static const ExportCommand c{
      "image",
      "a picture of the board with every visible layer, as the window paints it",
      kUsage,
      RunImage,
      {kBoardOption,
       {"--format", "F", "bmp, jpeg (jpg), gif, png, svg or emf"},
       {"--dpi", "N", "resolution from 100 to 600 dots per inch (default 300); for emf the drawing scale"},
       {"--bw", "", "black and white, one bit per pixel (bmp, png): the background white, everything else black"},
       {"--mirror", "", "the board seen from below"},
       {"-o", "OUT", "the file to write"}}};
  return c;
}

}  // namespace

TF_CLI_EXPORT(Self());

}  // namespace tf::cli
