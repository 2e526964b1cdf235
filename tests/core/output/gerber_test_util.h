#pragma once
// Small boards and file helpers shared by the Gerber and Excellon tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "model/geometry.h"
#include "model/projekt.h"

namespace tf::testing {

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::string Expected(const std::string& name) {
  return ReadFile(std::filesystem::path(TF_TEST_DATA) / "expected" / name);
}

// A fresh folder per test under the system's temporary folder.
inline std::filesystem::path TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() / "traceforge-output-tests" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline TObjekt& AddPad(TPlatine& b, TFloatPoint c, uint8_t layer, uint8_t shape, float r, float drill,
                       int32_t clearance = 0) {
  b.Objects.push_back(NewPad(c, layer, shape, r, drill));
  b.Objects.back()->Clearance = clearance;
  return *b.Objects.back();
}

inline TObjekt& AddTrack(TPlatine& b, uint8_t layer, int32_t width, std::initializer_list<TFloatPoint> pts,
                         int32_t clearance = 0) {
  b.Objects.push_back(NewTrack(width, layer));
  for (TFloatPoint p : pts) AddPoint(*b.Objects.back(), p);
  b.Objects.back()->Clearance = clearance;
  return *b.Objects.back();
}

inline TObjekt& AddZone(TPlatine& b, uint8_t layer, int32_t width, std::initializer_list<TFloatPoint> pts) {
  b.Objects.push_back(NewZone(width, layer));
  for (TFloatPoint p : pts) AddPoint(*b.Objects.back(), p);
  return *b.Objects.back();
}

inline TObjekt& AddSmd(TPlatine& b, IntPoint c, int32_t w, int32_t h, uint8_t layer, int32_t clearance = 0) {
  b.Objects.push_back(NewSmdPad(c, w, layer, h));
  b.Objects.back()->Clearance = clearance;
  return *b.Objects.back();
}

inline TObjekt& AddCircle(TPlatine& b, IntPoint c, int32_t outer, int32_t inner, uint8_t layer, int32_t start,
                          int32_t stop, bool filled = false) {
  b.Objects.push_back(NewCircle(c, outer, inner, layer));
  TObjekt& o = *b.Objects.back();
  o.Spokes = start;
  o.Width = stop;
  o.Filled = filled;
  return o;
}

// The drill fixture: 100 x 50 mm; three 0.8 mm holes (two simple, one plated), one 1.0 mm via,
// a pad on the silkscreen and a copper pad without a hole, neither of which is drilled.
inline void DrillBoard(TPlatine& b) {
  b.SizeX = 10000;
  b.SizeY = 5000;
  AddPad(b, {1000, -1000}, kC1, kShapeRound, 80, 40);            // P1
  AddPad(b, {3000, -4000}, kC1, kShapeRound, 80, 40).Via = 1;    // P2
  AddPad(b, {500, -500}, kS1, kShapeRound, 80, 40);              // silkscreen: not drilled
  AddPad(b, {2500, -1500}, kC2, kShapeRound, 80, 40);            // P6
  AddPad(b, {2000, -2000}, kC1, kShapeOctagon, 100, 50).Via = 1; // P3
  AddPad(b, {4000, -2500}, kC2, kShapeRound, 60, 0);             // no hole
}

}  // namespace tf::testing
