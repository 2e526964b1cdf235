// Records from the shared pool are never handed out twice, also when threads allocate and free
// at the same time (background checks copy boards while the editor works).
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "model/objekt.h"

using namespace tf;

namespace {

TEST(ObjectPool, RecordsStayDistinctUnderConcurrentUse) {
  auto churn = [](int tag, bool* ok) {
    ObjectList live;
    for (int round = 0; round < 200; ++round) {
      for (int i = 0; i < 100; ++i) {
        auto o = NewTrack(tag, kC1);
        o->Param = round * 1000 + i;
        live.push_back(std::move(o));
      }
      // Every record still holds what its owner wrote: no other allocation got the same block.
      for (size_t i = 0; i < live.size(); ++i)
        if (live[i]->Width != tag) *ok = false;
      live.erase(live.begin(), live.begin() + 60);
    }
  };
  bool ok1 = true, ok2 = true;
  std::thread t1(churn, 1, &ok1);
  std::thread t2(churn, 2, &ok2);
  t1.join();
  t2.join();
  EXPECT_TRUE(ok1);
  EXPECT_TRUE(ok2);
}

}  // namespace
