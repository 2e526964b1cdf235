#pragma once
// A QApplication for the widget tests (offscreen) and a program folder of their own per test,
// with message boxes and file dialogs answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>

#include "app/tform1.h"
#include "app/ui_text.h"
#include "app/vur_spin_edit.h"

namespace tf::app::test {

inline QApplication* EnsureApp() {
  if (!qApp) {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
  }
  return qobject_cast<QApplication*>(qApp);
}

// The named child of a window or dialog; the test fails where there is none.
template <class W>
W* Find(QObject* parent, const char* name) {
  W* w = parent->findChild<W*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Answers the next modal dialog as soon as its event loop runs: `fill` may set its fields, then OK.
inline void AcceptNextDialog(std::function<void(QDialog*)> fill = {}) {
  QTimer::singleShot(0, [fill] {
    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      if (fill) fill(d);
      d->accept();
    }
  });
}

// Answers the modal dialogs in the order they come up: each step fills one and says whether to
// press OK. Waits for each dialog to be shown, so a command that reopens its dialog gets the next step.
// The answerer belongs to the application and goes when its last step is done.
class DialogAnswerer : public QObject {
 public:
  explicit DialogAnswerer(std::vector<std::function<bool(QDialog*)>> steps)
      : QObject(qApp), steps_(steps.begin(), steps.end()) {
    QTimer::singleShot(0, this, [this] { Poll(); });
  }

 private:
  void Poll() {
    if (steps_.empty()) {
      deleteLater();
      return;
    }
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d && d->isVisible()) {
      const auto step = steps_.front();
      steps_.pop_front();
      if (step(d))
        d->accept();
      else
        d->reject();
    }
    QTimer::singleShot(1, this, [this] { Poll(); });
  }
  std::deque<std::function<bool(QDialog*)>> steps_;
};

inline void AnswerDialogs(std::vector<std::function<bool(QDialog*)>> steps) { new DialogAnswerer(std::move(steps)); }

struct Shown {
  QMessageBox::Icon icon;
  QString caption, text;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    ASSERT_TRUE(dir.isValid());
    SetMessageHook([this](QMessageBox::Icon icon, const QString& caption, const QString& text,
                          QMessageBox::StandardButtons buttons) {
      shown.push_back({icon, caption, text});
      if (!answers.empty()) {
        auto a = answers.front();
        answers.pop_front();
        return a;
      }
      return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::No;
    });
    SetFileDialogHook([this](bool, const QString&, const QString&) {
      if (files.empty()) return QString();
      QString f = files.front();
      files.pop_front();
      return f;
    });
  }
  void TearDown() override {
    SetMessageHook({});
    SetFileDialogHook({});
  }
  void WriteLanguage(int language) {
    QFile f(dir.path() + "/SPRACHE.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("[Sprache]\r\nSprache=%1\r\n").arg(language).toUtf8());
  }
  std::unique_ptr<TForm1> Start(QStringList params = {}) {
    TForm1::StartOptions o;
    o.programFolder = dir.path();
    o.params = params;
    o.splash = false;
    auto w = std::make_unique<TForm1>(o);
    w->show();
    QApplication::processEvents();
    return w;
  }
  QString Path(const QString& name) const { return dir.path() + "/" + name; }

  QTemporaryDir dir;
  std::vector<Shown> shown;
  std::deque<QMessageBox::StandardButton> answers;
  std::deque<QString> files;
};

}  // namespace tf::app::test
