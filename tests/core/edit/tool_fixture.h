#pragma once
// A shown board, a view at zoom 1 and a driver that sends board points to a tool the way the
// canvas does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "edit/tools/tool.h"
#include "model/projekt.h"

namespace tf::test {

struct ToolBench {
  TProjekt project;
  ClipboardList clipboard;
  ToolValues values;
  ViewState view;
  PickIndex index;
  TextDialogValues textValues;
  TextNumbering numbering;
  std::unique_ptr<ToolContext> ctx;
  ToolOutput last;

  ToolBench() {
    AddBoard(project, "Board 1");
    project.working.GridStep = 100;
    project.working.ActiveLayer = kC1;
    view.zoom = 1.0;
    view.clientWidth = 800;
    view.clientHeight = 600;
    view.boardWidth = project.working.SizeX;
    view.boardHeight = project.working.SizeY;
    values.bendMode = 4;
    baseUndo = project.ShownBoard().undo.size();
    ctx = std::make_unique<ToolContext>(ToolContext{project, clipboard, values, view, index, {}, &textValues, &numbering});
  }
  ObjectList& Objects() { return project.Objects(); }
  // Undo steps recorded since the bench was made (showing a board records one of its own).
  size_t UndoSteps() { return project.ShownBoard().undo.size() - baseUndo; }
  size_t baseUndo = 0;

  ToolEvent At(double x, double y, int button, int buttons, Modifiers mods = {}) const {
    ToolEvent e;
    e.board = {float(x), float(y)};
    const double g = project.working.GridStep;
    e.grid = {float(std::round(x / g) * g), float(std::round(y / g) * g)};
    e.button = button;
    e.buttons = buttons;
    e.mods = mods;
    return e;
  }
  // Every call invalidates the index first, as the window does after a change.
  ToolOutput Press(Tool& t, double x, double y, int button = kLeftButton, Modifiers m = {}) {
    last = {};
    t.Press(*ctx, At(x, y, button, button, m), last);
    After();
    return last;
  }
  ToolOutput MoveTo(Tool& t, double x, double y, int buttons = kNoButton, Modifiers m = {}) {
    last = {};
    t.Move(*ctx, At(x, y, kNoButton, buttons, m), last);
    After();
    return last;
  }
  ToolOutput Release(Tool& t, double x, double y, int button = kLeftButton, Modifiers m = {}) {
    last = {};
    t.Release(*ctx, At(x, y, button, kNoButton, m), last);
    After();
    return last;
  }
  ToolOutput Click(Tool& t, double x, double y, int button = kLeftButton, Modifiers m = {}) {
    Press(t, x, y, button, m);
    ToolOutput o = last;
    Release(t, x, y, button, m);
    return o;
  }
  // Press, two moves (the first after a press is ignored by moves) and release.
  void Drag(Tool& t, double x0, double y0, double x1, double y1, Modifiers m = {}) {
    Press(t, x0, y0, kLeftButton, m);
    MoveTo(t, x0, y0, kLeftButton, m);
    MoveTo(t, x1, y1, kLeftButton, m);
    Release(t, x1, y1, kLeftButton, m);
  }
  void After() {
    if (last.boardChanged) index.Invalidate();
  }
};

}  // namespace tf::test
