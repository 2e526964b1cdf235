#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct CliRun {
  int exitCode = -1;
  std::string out;
};

// Runs the tool with a shell-quoted argument string; stderr is folded into the output.
CliRun RunTextCli(const std::string& args) {
  CliRun r;
  std::string cmd = std::string("'") + TF_CLI + "' " + args + " 2>&1";
  FILE* f = popen(cmd.c_str(), "r");
  if (!f) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) r.out.append(buf, n);
  int status = pclose(f);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace

TEST(CliText, PrintsStrokesAsJson) {
  CliRun r = RunTextCli("text 'Il' --height 9");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["text"], "Il");
  EXPECT_EQ(j["height"], 900.0);
  ASSERT_EQ(j["strokes"].size(), 2u);
  EXPECT_EQ(j["strokes"][0]["width"], 100);
  EXPECT_EQ(j["strokes"][1]["points"], nlohmann::json::parse("[[220.0, 0.0], [220.0, 800.0]]"));
}

TEST(CliText, OptionsReachTheLayout) {
  CliRun r = RunTextCli("text '-' --height 9 --weight thick --style wide --angle 180 --mirror-v");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["weight"], 2);
  EXPECT_EQ(j["style"], 2);
  EXPECT_EQ(j["angle"], 180);
  EXPECT_EQ(j["mirrorV"], true);
  const auto& pts = j["strokes"][0]["points"];
  EXPECT_EQ(j["strokes"][0]["width"], 143);
  // (0,350)-(640,350), turned by 180 degrees about the origin.
  EXPECT_NEAR(pts[1][0].get<double>(), -640, 0.01);
  EXPECT_NEAR(pts[1][1].get<double>(), -350, 0.01);
}

TEST(CliText, BadUsageExitsWithTwo) {
  for (const char* args : {"text", "text a b", "text a --weight bold", "text a --style slim", "text a --height 0",
                           "text a --height x", "text a --angle 360", "text a --angle 12.5", "text a --frobnicate"}) {
    CliRun r = RunTextCli(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.out.find("traceforge-cli:"), std::string::npos) << args;
  }
}
