/*
 * Gives each fixture test a fresh folder, made by mkdtemp under the system temp directory. dir_
 * ends in a slash, so Path can simply append a file name. Files are written and read in binary
 * mode, so line endings reach the code under test unchanged.
 */
#pragma once
// A scratch folder per test for the settings tests, removed afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tf::test {

class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tf-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl + "/";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps cleanup from throwing if the folder cannot be removed.
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return dir_ + name; }
  void WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string ReadText(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
};

}  // namespace tf::test
