/*
 * Shared helpers for the connectivity tests. Board builds 10000 x 10000 board settings with the
 * chosen ground-plane layers, and AddTrack and AddPad append objects to a list and return the
 * stored object. SelectedIndexes reads back which entries a walk or tool left selected.
 */
#pragma once
// Small boards for the connectivity tests: a 100 x 100 mm board and object makers.
#include <memory>
#include <vector>

#include "model/objekt.h"
#include "model/projekt.h"

namespace tf::test {

inline BoardSettings Board(std::vector<int> groundPlaneLayers = {}) {
  BoardSettings b;
  b.SizeX = 10000;
  b.SizeY = 10000;
  // Layers are numbered from 1, so layer l sets entry l - 1.
  for (int l : groundPlaneLayers) b.GroundPlaneLayers[size_t(l - 1)] = 1;
  return b;
}

inline TObjekt& AddTrack(ObjectList& list, uint8_t layer, std::vector<TFloatPoint> pts, int width = 40,
                         int clearance = 40) {
  auto t = NewTrack(width, layer);
  // Each point goes through AddPoint rather than straight into Points.
  for (TFloatPoint p : pts) AddPoint(*t, p);
  t->Clearance = clearance;
  list.push_back(std::move(t));
  // Returned by reference so a test can change fields such as Via, KeepOut or Option1 after adding
  // the object.
  return *list.back();
}

inline TObjekt& AddPad(ObjectList& list, uint8_t layer, TFloatPoint c, float radius = 80, bool via = false,
                       int clearance = 40) {
  // Every pad made here is round and gets the same last argument, 30.
  auto p = NewPad(c, layer, kShapeRound, radius, 30);
  p->Via = via ? 1 : 0;
  p->Clearance = clearance;
  list.push_back(std::move(p));
  return *list.back();
}

inline std::vector<size_t> SelectedIndexes(const ObjectList& list) {
  std::vector<size_t> out;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Selected) out.push_back(i);
  return out;
}

}  // namespace tf::test
