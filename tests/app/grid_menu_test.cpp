// User grid values added through TRasterDlg and removed again from the grid drop-down.
#include <QAction>

#include "app/app_fixture.h"
#include "app/vur_spin_edit.h"

namespace tf::app::test {
namespace {

class GridMenu : public AppTest {};

TEST_F(GridMenu, AddChoosesTheValueOnceAndRemoveTakesItBack) {
  auto w = Start();
  w->Settings().gridSteps.clear();
  auto add = [&](double mm) {
    AcceptNextDialog([mm](QDialog* d) { d->findChild<TVurSpinEdit*>("SE_Raster")->SetValue(mm); });
    w->RunCommand("GridAdd");
  };
  add(0.3);
  EXPECT_EQ(w->Settings().gridSteps, (std::vector<int32_t>{300000}));
  EXPECT_DOUBLE_EQ(w->Projekt().working.GridStep, 30.0);
  add(0.2);
  add(0.3);  // already there: chosen, not added again
  EXPECT_EQ(w->Settings().gridSteps, (std::vector<int32_t>{200000, 300000}));
  EXPECT_DOUBLE_EQ(w->Projekt().working.GridStep, 30.0);
  w->RunCommand("GridRemove");
  EXPECT_EQ(w->Settings().gridSteps, (std::vector<int32_t>{200000}));
  // A fixed step is no user value: nothing to remove.
  w->RunCommand("GridStep", 127);
  w->RunCommand("GridRemove");
  EXPECT_EQ(w->Settings().gridSteps.size(), 1u);
}

}  // namespace
}  // namespace tf::app::test
