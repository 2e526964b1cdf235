// The metafile command of the window: the file, the clipboard and the remembered folder.
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMimeData>

#include "app_fixture.h"
#include "view/emf_export.h"
#include "view/emf_records.h"

namespace tf::app::test {
namespace {

// Qt passes the Windows clipboard format for enhanced metafiles under this name.
constexpr const char* kWindowsName = "application/x-qt-windows-mime;value=\"Enhanced Metafile\"";

class EmfExportWindow : public AppTest {
 protected:
  // English is set both in the stored settings and as the active language, so texts such as the
  // filter can be compared.
  void SetUp() override {
    AppTest::SetUp();
    WriteLanguage(1);
    SetLanguageIndex(kLangEn);
    // The dialog's folder and filter, answered with the next of `files`.
    SetFileDialogHook([this](bool save, const QString& folder, const QString& filter) {
      EXPECT_TRUE(save);
      folders.push_back(folder);
      filters.push_back(filter);
      // front is returned but not removed; an empty list answers with an empty string, which
      // leaves the export cancelled.
      return files.empty() ? QString() : files.front();
    });
  }
  // A board with one selected pad.
  std::unique_ptr<TForm1> StartWithBoard() {
    auto w = Start();
    // A 2000 by 1500 board holding one selected pad at (300, -300).
    w->Projekt().working.SizeX = 2000;
    w->Projekt().working.SizeY = 1500;
    auto pad = NewPad({300, -300}, kC2, kShapeRound, 60, 20);
    pad->Selected = 1;
    w->Projekt().Objects().push_back(std::move(pad));
    return w;
  }
  // Every folder and filter the dialog hook was asked with, in call order.
  QStringList folders, filters;
};

// Reads the whole file as bytes, or returns an empty string when the file cannot be opened.
std::string ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

TEST_F(EmfExportWindow, MenuItemWritesFileAndClipboardAndRemembersTheFolder) {
  auto w = StartWithBoard();
  // The subfolder lets the test tell the remembered folder apart from the test directory.
  ASSERT_TRUE(QDir(dir.path()).mkdir("pictures"));
  const QString path = Path("pictures/board.emf");
  files = {path};
  w->Action("EMFExport1")->trigger();

  const std::string bytes = ReadAll(path);
  const tf::testing::EmfFile f = tf::testing::ReadEmf(bytes);
  ASSERT_EQ(f.error, "");
  // The picture is the board at the view's zoom.
  EmfExportOptions o;
  o.zoom = w->View().zoom;
  const QSize size = BoardEmfCanvas(w->Projekt().working, o).size;
  // The right and bottom bounds of the EMF header sit at byte offsets 16 and 20 and are inclusive,
  // so each is one less than the canvas size.
  EXPECT_EQ(f.records.front().I32(16), size.width() - 1);
  EXPECT_EQ(f.records.front().I32(20), size.height() - 1);
  EXPECT_FALSE(f.HasBrush(0xFF00FF));  // the pad is shown unselected...
  EXPECT_TRUE(w->Projekt().Objects()[0]->Selected);  // ...and stays selected
  EXPECT_TRUE(shown.empty());

  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  // The clipboard holds the same file bytes under both metafile formats.
  EXPECT_EQ(mime->data("image/x-emf").toStdString(), bytes);
  EXPECT_EQ(mime->data(kWindowsName).toStdString(), bytes);
  ASSERT_TRUE(mime->hasImage());
  const QImage image = qvariant_cast<QImage>(mime->imageData());
  EXPECT_EQ(image.size(), size);
  // The pixel at the centre of the clipboard image has the current scheme's background colour.
  EXPECT_EQ(FromQColor(image.pixelColor(size.width() / 2, size.height() / 2)), w->Schemes().Current()[kColBackground]);
  QImage png;
  ASSERT_TRUE(png.loadFromData(mime->data("image/png"), "PNG"));
  EXPECT_EQ(png.size(), size);

  // One filter in every language; the next dialog starts in the folder of this file.
  EXPECT_EQ(filters.value(0), "EMF-Files (*.emf)|*.EMF");
  // Before any export, the dialog does not start in the pictures folder.
  EXPECT_NE(folders.value(0), Path("pictures"));
  files = {};
  // With files empty this second dialog is cancelled; only the folder it starts in matters here.
  w->RunCommand("ExportEmf");
  EXPECT_EQ(folders.value(1), Path("pictures"));
}

TEST_F(EmfExportWindow, CancelWritesNothingAndAFailedWriteIsReported) {
  auto w = StartWithBoard();
  QGuiApplication::clipboard()->setText("before");
  w->RunCommand("ExportEmf");  // cancelled
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");

  const QString missing = Path("missing/board.emf");
  files = {missing};
  // The missing folder makes the write fail: a critical message naming the file follows, and the
  // clipboard keeps its text.
  w->RunCommand("ExportEmf");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(shown[0].text.contains("board.emf")) << shown[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(missing));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
  files = {};
  w->RunCommand("ExportEmf");
  // The third dialog does not start in the folder of the failed write.
  EXPECT_NE(folders.value(2), Path("missing"));
}

}  // namespace
}  // namespace tf::app::test
