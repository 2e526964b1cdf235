// The demonstration project as the editor draws it: colours at known points of the real file.
#include <gtest/gtest.h>

#include "files/layout_file.h"
#include "model/projekt.h"
#include "render_helpers.h"

namespace tf {
namespace {

constexpr uint32_t kBackground = 0x000000;

class DemoRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReadLayout(std::string(TF_SOURCE_DIR) + "/data/demo/demo.tfl", project, ReadMode::kOpen).ok);
    ASSERT_EQ(project.working.ActiveLayer, kC2);
    ASSERT_NE(project.working.GroundPlaneLayers[kC2 - 1], 0);
    // 80 x 50 mm at a quarter pixel per unit: 2000 x 1250 pixels plus a margin.
    view.zoom = 0.25;
    view.clientWidth = 2040;
    view.clientHeight = 1290;
    view.boardWidth = project.working.SizeX;
    view.boardHeight = project.working.SizeY;
    job.board = &project.working;
    job.objects = &project.Objects();
    job.grid.visible = false;
  }

  QImage Render() { return RenderView(view, job); }
  uint32_t At(const QImage& img, TFloatPoint boardPoint) const { return tf::At(img, boardPoint, view); }

  // The first object of a kind on a layer whose first point (or position) is `at`.
  TObjekt& Find(uint8_t kind, int layer, TFloatPoint at) {
    for (auto& o : project.Objects()) {
      const TFloatPoint p = o->Points.empty() ? o->Pos : o->Points.front();
      if (o->Kind == kind && o->Layer == layer && p.x == at.x && p.y == at.y) return *o;
    }
    ADD_FAILURE() << "no object of kind " << int(kind) << " at " << at.x << "," << at.y;
    return *project.Objects().front();
  }

  TProjekt project;
  ViewState view;
  RenderJob job;
};

TEST_F(DemoRender, PadsHolesTracksAndThePlane) {
  const QImage img = Render();
  const ColorScheme& s = job.scheme;
  const uint32_t plane = LayerColor(s, kC2);
  // The square through-plated pad at (600, -1000), radius 100 with a hole of radius 45.
  EXPECT_EQ(At(img, {680, -1080}), ViaColor(s));
  EXPECT_EQ(At(img, {600, -1025}), kBackground);  // off the rubber band that starts at the centre
  // Its 40-unit clearance ring is cut into the plane; beyond it the plane is back.
  EXPECT_EQ(At(img, {600, -1120}), kBackground);
  EXPECT_EQ(At(img, {600, -1160}), plane);
  // A track on C2 and its clearance.
  EXPECT_EQ(At(img, {3400, -1000}), plane);
  EXPECT_EQ(At(img, {3400, -1050}), kBackground);
  // A track on C1 (the other side) over the plane.
  EXPECT_EQ(At(img, {6700, -3000}), LayerColor(s, kC1));
  // The thermal pad at (600, -2000): spokes up, right, down, left cross the gap in the plane's
  // colour, the diagonals stay open.
  for (TFloatPoint p : {TFloatPoint{720, -2000}, TFloatPoint{480, -2000}, TFloatPoint{600, -1880}, TFloatPoint{600, -2120}})
    EXPECT_EQ(At(img, p), plane) << p.x << "," << p.y;
  for (TFloatPoint p : {TFloatPoint{685, -1915}, TFloatPoint{515, -2085}})
    EXPECT_EQ(At(img, p), kBackground) << p.x << "," << p.y;
}

TEST_F(DemoRender, SelectionColoursOfBothSides) {
  Find(kTrack, kC2, {3000, -1000}).Selected = 1;
  Find(kTrack, kC1, {6000, -3500}).Selected = 1;
  const QImage img = Render();
  EXPECT_EQ(At(img, {3400, -1000}), 0xFF00FFu);  // the active side
  EXPECT_EQ(At(img, {6700, -3000}), 0xA000A0u);  // the other side
}

}  // namespace
}  // namespace tf
