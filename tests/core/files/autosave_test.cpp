// Where backups go, when a newer backup is offered, and what a crashed session leaves behind.
#include "files/autosave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_files.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
void Age(const fs::path& p, int seconds) { fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(seconds)); }

// A session id no process has: it stands for an editor that was killed.
constexpr long kDeadSession = 999999999;

TEST(AutoSave, BackupBesideTheFileOrInTheSettingsFolder) {
  const fs::path dir = testing::FreshTestDir("traceforge-files-tests");
  const std::string settings = (dir / "settings").string();
  EXPECT_EQ(AutoSavePath((dir / "board.tfl").string(), settings, 7), (dir / "board.bak").string());
  fs::create_directories(dir / "b.d");
  EXPECT_EQ(AutoSavePath((dir / "b.d" / "board").string(), settings, 7), (dir / "b.d" / "board.bak").string());
  EXPECT_EQ(AutoSavePath((dir / "old.BAK").string(), settings, 7), "");
  EXPECT_EQ(AutoSavePath("", settings, 7), (fs::path(settings) / "untitled-7.bak").string());
  // A folder that takes no files (here: one that does not exist): the settings folder, under a
  // name that keeps two files of one name apart.
  const std::string a = AutoSavePath("/no/such/one/board.tfl", settings, 7);
  const std::string b = AutoSavePath("/no/such/two/board.tfl", settings, 7);
  EXPECT_EQ(fs::path(a).parent_path(), fs::path(settings));
  EXPECT_EQ(fs::path(a).filename().string().rfind("board-", 0), 0u) << a;
  EXPECT_EQ(fs::path(a).extension(), ".bak");
  EXPECT_NE(a, b);
}

TEST(AutoSave, OnlyANewerBackupWithOtherContentIsOffered) {
  const fs::path dir = testing::FreshTestDir("traceforge-files-tests");
  const fs::path file = dir / "board.tfl", bak = dir / "board.bak";
  const std::string settings = (dir / "autosave").string();
  Put(file, "saved");
  EXPECT_EQ(NewerBackup(file.string(), settings), std::nullopt);  // no backup at all
  Put(bak, "saved");
  Age(file, 60);
  EXPECT_EQ(NewerBackup(file.string(), settings), std::nullopt) << "newer but the same bytes";
  Put(bak, "saved and more");
  EXPECT_EQ(NewerBackup(file.string(), settings), bak.string());
  SetBackAsOld(bak.string(), file.string());
  EXPECT_EQ(NewerBackup(file.string(), settings), std::nullopt) << "declined: kept, not offered again";
  EXPECT_TRUE(fs::exists(bak));
  Age(bak, 60);
  Age(file, 60);
  EXPECT_EQ(NewerBackup(bak.string(), settings), std::nullopt) << "a backup has no backup";
}

TEST(AutoSave, ACrashedSessionsBackupsAreOfferedOnceAndSettled) {
  const fs::path dir = testing::FreshTestDir("traceforge-files-tests");
  const fs::path file = dir / "board.tfl";
  Put(file, "saved");
  Age(file, 60);
  AutoSaveSession crashed(dir.string(), kDeadSession);
  const std::string beside = crashed.Target(file.string(), true);
  const std::string untitled = crashed.Target("", true);
  EXPECT_EQ(crashed.Target(file.string(), false), "") << "no changes, nothing to protect";
  Put(beside, "unsaved work");
  Put(untitled, "unsaved untitled work");
  crashed.Written(beside, file.string());
  crashed.Written(untitled, "");
  // The killed editor never ended its session.

  AutoSaveSession next(dir.string());
  std::vector<PendingBackup> left = next.LeftBehind();
  ASSERT_EQ(left.size(), 2u);
  Put(dir / "other.bak", "another editor's work");
  next.Written((dir / "other.bak").string(), "");  // a running session's entries are not left behind
  EXPECT_EQ(AutoSaveSession(dir.string(), kDeadSession + 1).LeftBehind().size(), 2u);
  next.End();  // takes out its own entries only
  EXPECT_EQ(next.LeftBehind().size(), 2u);

  // Declined: gone from the list, the file's backup kept but no longer newer.
  const PendingBackup fileEntry = left[0].file.empty() ? left[1] : left[0];
  const PendingBackup untitledEntry = left[0].file.empty() ? left[0] : left[1];
  next.Answered(fileEntry, false);
  EXPECT_TRUE(fs::exists(beside));
  EXPECT_EQ(next.OfferOnOpen(file.string()), std::nullopt);
  // Recovered: the session takes the entry over; saving settles it and removes its own backup.
  next.Answered(untitledEntry, true);
  EXPECT_TRUE(next.LeftBehind().empty());
  next.Saved(file.string());
  EXPECT_FALSE(fs::exists(untitled));
  EXPECT_TRUE(fs::exists(beside)) << "a backup beside the file is the user's";
  AutoSaveSession(dir.string(), kDeadSession).End();
  EXPECT_TRUE(AutoSaveSession(dir.string()).LeftBehind().empty());
}

TEST(AutoSave, DiscardedWorkIsNotOfferedAgain) {
  const fs::path dir = testing::FreshTestDir("traceforge-files-tests");
  const fs::path file = dir / "board.tfl";
  Put(file, "saved");
  Age(file, 60);
  AutoSaveSession s(dir.string());
  const std::string beside = s.Target(file.string(), true);
  const std::string untitled = s.Target("", true);
  Put(beside, "changes");
  Put(untitled, "changes");
  s.Written(beside, file.string());
  s.Written(untitled, "");
  ASSERT_EQ(s.OfferOnOpen(file.string()), beside);
  s.Discarded();
  EXPECT_EQ(s.OfferOnOpen(file.string()), std::nullopt);
  EXPECT_TRUE(fs::exists(beside));
  EXPECT_FALSE(fs::exists(untitled));
}

}  // namespace
}  // namespace tf
