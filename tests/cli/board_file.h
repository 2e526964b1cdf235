#pragma once
// A board built by a fixture, saved as a one-board project for the command line to read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/layout_file.h"
#include "model/projekt.h"

namespace tf::test {

inline std::string SaveBoardProject(const std::filesystem::path& path, void (*fill)(TPlatine&),
                                    int activeLayer = kC2) {
  TPlatine b;
  fill(b);
  TProjekt p;
  NewProject(p, nullptr);
  static_cast<BoardSettings&>(p.working) = b;
  p.working.ActiveLayer = activeLayer;
  p.Objects() = std::move(b.Objects);
  EXPECT_TRUE(WriteLayout(p, path.string(), false).ok);
  return path.string();
}

}  // namespace tf::test
