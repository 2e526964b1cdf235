// An independent reader opens our metafile and draws the same picture as the board painting.
// Skips where the reader (Inkscape) is not installed.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "files/layout_file.h"
#include "view/emf_export.h"

namespace tf {
namespace {

TEST(EmfExternal, InkscapeDrawsTheDemoBoardAsWeDo) {
  const QString inkscape = QStandardPaths::findExecutable("inkscape");
  if (inkscape.isEmpty()) GTEST_SKIP() << "inkscape is not installed; the metafile is not checked by a reader";
  TProjekt project;
  ASSERT_TRUE(ReadLayout(std::string(TF_SOURCE_DIR) + "/data/demo/demo.tfl", project, ReadMode::kOpen).ok);
  QTemporaryDir dir;
  EmfExportOptions o;
  o.zoom = 0.25;
  const std::string emf = (dir.path() + "/demo.emf").toStdString();
  ASSERT_TRUE(WriteBoardEmf(emf, project.working, project.Objects(), DefaultColorScheme(), o).ok);

  QProcess reader;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", dir.path());  // its settings stay in the scratch folder
  reader.setProcessEnvironment(env);
  const QString png = dir.path() + "/demo.png";
  reader.start(inkscape, {QString::fromStdString(emf), "--export-type=png", "--export-filename=" + png});
  ASSERT_TRUE(reader.waitForFinished(120000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();

  // The reader smooths edges; everything else must have our colours at our places.
  const QImage ours = BoardEmfImage(project.working, project.Objects(), DefaultColorScheme(), o);
  const QImage theirs = QImage(png).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(theirs.size(), ours.size());
  qint64 same = 0;
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x) same += (ours.pixel(x, y) & 0xFFFFFF) == (theirs.pixel(x, y) & 0xFFFFFF);
  EXPECT_GT(double(same) / (qint64(ours.width()) * ours.height()), 0.97);
}

}  // namespace
}  // namespace tf
