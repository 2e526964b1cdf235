/*
 * Runs the CLI's text command through RunCli, parses its standard output as JSON and checks that
 * the text, the height, the options and the stroke points come back. Malformed argument lists must
 * instead exit with code 2 and an error prefixed "traceforge-cli:".
 */
#include <gtest/gtest.h>

#include "cli/cli_runner.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using tf::test::CliRun;
using tf::test::RunCli;

}  // namespace

TEST(CliText, PrintsStrokesAsJson) {
  // A height of 9 comes back as 900, one hundred times the option value. "Il" gives two strokes;
  // the second is a vertical line at x 220 running from 0 to 800.
  CliRun r = RunCli("text 'Il' --height 9");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["text"], "Il");
  EXPECT_EQ(j["height"], 900.0);
  ASSERT_EQ(j["strokes"].size(), 2u);
  EXPECT_EQ(j["strokes"][0]["width"], 100);
  EXPECT_EQ(j["strokes"][1]["points"], nlohmann::json::parse("[[220.0, 0.0], [220.0, 800.0]]"));
}

TEST(CliText, OptionsReachTheLayout) {
  // "thick" and "wide" are reported as 2 each. The thick stroke is 143 wide against 100 in the
  // plain case above, so the weight reaches the stroke width.
  CliRun r = RunCli("text '-' --height 9 --weight thick --style wide --angle 180 --mirror-v");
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
  // Each list is wrong in one way: no text, two texts, an unknown weight or style, a zero or
  // non-numeric height, an angle of 360 or a fractional one, or an unknown flag.
  for (const char* args : {"text", "text a b", "text a --weight bold", "text a --style slim", "text a --height 0",
                           "text a --height x", "text a --angle 360", "text a --angle 12.5", "text a --frobnicate"}) {
    CliRun r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.out.find("traceforge-cli:"), std::string::npos) << args;
  }
}
