#pragma once
// Writer of one extended Gerber (RS-274X) file: the aperture list, the body of plotting commands
// and how every object kind becomes Gerber (flashed, stroked or filled as a region, optionally
// enlarged by an offset). The layer export decides what goes into a file and in which order.
#include <cstdint>
#include <string>
#include <vector>

#include "model/objekt.h"
#include "util/output_file.h"

namespace tf {

enum ApertureKind : uint8_t { kApertureStroke = 0, kApertureRoundPad = 1 };

struct TBlende {
  uint8_t kind = kApertureStroke;
  int32_t dcode = 0;
  int32_t k1 = 0, k2 = 0, k3 = 0, k4 = 0;
};

class TGerberFile {
 public:
  std::string Path = "GERBER.GBR";
  bool Mirror = false;
  int32_t MirrorWidth = 0;
  int32_t YOffset = 0;  // added to every y that comes from an object
  // Current-revision output: 4.6 mm coordinates, no deprecated commands, X2 attributes.
  bool Modern = false;
  // Modern output: attribute lines ("TF.FileFunction,Copper,L1,Top") written as G04 #@! comments.
  std::vector<std::string> Attributes;

  // Starts a new file in memory; the file on disk is not touched before EndFile.
  void BeginFile(const std::string& layerName);
  // Ends the body and returns the whole file: header, aperture definitions, body.
  std::string Finish();
  // Finish, then replace the file at Path with it, all or nothing.
  FileWriteResult EndFile();
  // The whole file as EndFile writes it (for checks without a file).
  std::string Contents() const;

  void MoveTo(int64_t x, int64_t y);
  void DrawTo(int64_t x, int64_t y);
  void Flash();
  void SetPenwidth(int32_t w);
  void FlashRoundPad(int32_t h, int32_t r);
  void SelectAperture(const TBlende& a);
  const TBlende* FindAperture(uint8_t kind, int32_t k1, int32_t k2, int32_t k3, int32_t k4) const;
  void BeginRegion();
  void EndRegion();
  void SetClear();
  void SetDark();
  void BeginPunchLayer();
  // Centre, start and end point already rounded and offset; counter-clockwise from a to b.
  void WriteArc(IntPoint c, IntPoint a, IntPoint b, bool filled);

  // One object enlarged by `offset` on every side. The object itself is never changed.
  void PlotObject(const TObjekt& o, int32_t offset, bool clearPass);
  void PlotPad(const TObjekt& pad, int32_t offset);
  void PlotSMDPad(const TObjekt& pad);
  void PlotPadSpokes(const TObjekt& pad);
  void PlotSMDSpokes(const TObjekt& pad);

  const std::vector<TBlende>& Apertures() const { return apertures_; }
  // A point of an object as the file gets it: rounded, y offset added (mirroring comes later).
  IntPoint ObjectPoint(TFloatPoint p) const { return ObjPoint(p.x, p.y); }

 private:
  IntPoint ObjPoint(TFloatPoint p) const { return ObjPoint(p.x, p.y); }
  IntPoint ObjPoint(double x, double y) const;
  void MoveTo(IntPoint p) { MoveTo(p.x, p.y); }
  void DrawTo(IntPoint p) { DrawTo(p.x, p.y); }
  void Line(const std::string& s);
  std::string Coord(int64_t v) const;
  std::string X(int64_t x) const;  // mirrored and scaled x
  std::string ApertureDefinition(const TBlende& a) const;
  const TBlende& Aperture(uint8_t kind, int32_t k1, int32_t k2);
  void PolygonRegion(const std::vector<IntPoint>& pts, bool alwaysClose);
  void Spokes(const TObjekt& pad);

  std::vector<std::string> header_;
  std::string body_;
  std::vector<TBlende> apertures_;
  int32_t nextDcode_ = 10;
  int64_t curX_ = 0, curY_ = 0;  // current point in file units, for modern flashes
};

// "%ADD10C, 0.20*%": millimetres with exactly two decimals and a point.
std::string FormatMillimetres(int64_t units);

}  // namespace tf
