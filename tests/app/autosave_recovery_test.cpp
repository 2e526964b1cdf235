// The periodic backup is on from the first start, keeps untitled work too, and its work is offered
// back when a file with a newer backup is opened and at the start after a crash.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <filesystem>

#include "app/app_fixture.h"
#include "files/layout_file.h"

namespace tf::app::test {
namespace {

class AutoSaveRecoveryTest : public AppTest {
 protected:
  void Age(const QString& path) {
    namespace fs = std::filesystem;
    const fs::path p = path.toStdString();
    fs::last_write_time(p, fs::last_write_time(p) - std::chrono::minutes(10));
  }
  bool Asked(const char* words) const {
    for (const Shown& s : shown)
      if (s.text.contains(words)) return true;
    return false;
  }
};

TEST_F(AutoSaveRecoveryTest, OnByDefaultAndKeepsUntitledWorkInTheSettingsFolder) {
  auto w = Start();
  EXPECT_TRUE(w->AutoSaveTimer()->isActive());
  EXPECT_EQ(w->AutoSaveTimer()->interval(), 300000);
  const QString untitled = Path(QString("autosave/untitled-%1.bak").arg(QCoreApplication::applicationPid()));
  w->AutoSaveNow();
  EXPECT_FALSE(QFile::exists(untitled)) << "nothing changed, nothing to keep";
  w->RunCommand("NewBoard");
  w->AutoSaveNow();
  ASSERT_TRUE(QFile::exists(untitled));
  EXPECT_TRUE(w->Projekt().modified);
  TProjekt copy;
  ASSERT_TRUE(ReadLayout(untitled.toStdString(), copy, ReadMode::kOpen).ok);
  EXPECT_EQ(copy.boards.size(), 2u);
  // Once the work is in a file, the backup of the untitled project has served.
  files = {Path("work.tfl")};
  ASSERT_TRUE(w->Save());
  EXPECT_FALSE(QFile::exists(untitled));
}

TEST_F(AutoSaveRecoveryTest, OpeningAFileWithANewerBackupOffersIt) {
  WriteLanguage(1);
  {
    auto w = Start();
    files = {Path("work.tfl")};
    ASSERT_TRUE(w->Save());
    w->RunCommand("NewBoard");
    w->AutoSaveNow();
    ASSERT_TRUE(QFile::exists(Path("work.bak")));
  }  // gone without saving, as after a crash
  Age(Path("work.tfl"));

  answers = {QMessageBox::Yes};
  auto w = Start();
  ASSERT_TRUE(w->OpenFile(Path("work.tfl")));
  EXPECT_TRUE(Asked("is newer than the file"));
  EXPECT_EQ(w->Projekt().boards.size(), 2u);
  EXPECT_EQ(w->CurrentFileName(), Path("work.tfl").toStdString());
  EXPECT_TRUE(w->Projekt().modified) << "the recovered work still has to be saved";
  EXPECT_EQ(w->Settings().history.files[0], Path("work.tfl").toStdString());

  // Declined, the file opens as saved and the backup is not offered again.
  shown.clear();
  answers = {QMessageBox::No, QMessageBox::No};  // the offer, then the save question
  ASSERT_TRUE(w->OpenFile(Path("work.tfl")));
  EXPECT_TRUE(Asked("is newer than the file"));
  EXPECT_EQ(w->Projekt().boards.size(), 1u);
  EXPECT_FALSE(w->Projekt().modified);
  shown.clear();
  ASSERT_TRUE(w->OpenFile(Path("work.tfl")));
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(QFile::exists(Path("work.bak")));
}

TEST_F(AutoSaveRecoveryTest, StartAfterACrashOffersTheWorkLeftBehind) {
  WriteLanguage(1);
  // What a killed editor leaves: its backup and its entry in the list.
  ASSERT_TRUE(QDir(dir.path()).mkpath("autosave"));
  TProjekt lost;
  NewProject(lost, nullptr);
  AddBoard(lost, "Second");
  AddBoard(lost, "Third");
  const QString backup = Path("autosave/untitled-999999999.bak");
  ASSERT_TRUE(WriteLayout(lost, backup.toStdString(), true).ok);
  {
    QFile list(Path("autosave/pending.lst"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    QTextStream(&list) << "999999999\t" << backup << "\t\n";
  }
  answers = {QMessageBox::Yes};
  auto w = Start();
  EXPECT_TRUE(Asked("was not closed properly"));
  EXPECT_EQ(w->Projekt().boards.size(), 3u);
  EXPECT_TRUE(w->CurrentFileName().empty());
  EXPECT_TRUE(w->Projekt().modified);

  // Asked once: the next start has nothing to offer.
  shown.clear();
  auto again = Start();
  EXPECT_FALSE(Asked("was not closed properly"));
}

}  // namespace
}  // namespace tf::app::test
