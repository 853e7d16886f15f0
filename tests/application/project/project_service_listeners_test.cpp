/*
 * Checks how long a registered listener lives: it is called as long as both its handle and its
 * list exist. The tests end one or the other by scope, reset, move or assignment, also while
 * notify is running, and compare the calls heard. The last test does the same through
 * ProjectService, whose listeners go with it.
 */
#include "application/project/project_service.h"
#include "application/project/project_service_listeners.h"
#include "application/project/recovery_store.h"
#include "tests/support/aggregate_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {
namespace {

TEST(ListenerHandle, DestroyingOrResettingTheHandleRemovesItsListener) {
  ListenerList<int> list;
  std::vector<int> heard;
  ListenerHandle kept = list.add([&](int value) { heard.push_back(value); });
  {
    // Negates the value so that the record tells the two listeners apart.
    const ListenerHandle scoped = list.add([&](int value) { heard.push_back(-value); });
    list.notify(1);
  }
  list.notify(2);
  kept.reset();
  EXPECT_FALSE(kept.active());
  list.notify(3);
  // The first pass reaches both in order of registration (1, -1), the second only the kept one
  // (2), the third nobody.
  EXPECT_EQ(heard, (std::vector<int>{1, -1, 2}));
}

TEST(ListenerHandle, AMovedHandleKeepsTheListenerAndAnAssignedOneDropsItsOld) {
  ListenerList<> list;
  int first = 0;
  int second = 0;
  ListenerHandle moved_to;
  {
    ListenerHandle original = list.add([&] { ++first; });
    // The registration moves along, so the end of `original` just below must not remove it.
    moved_to = std::move(original);
  }
  list.notify();
  // Assigning over a live handle drops its listener, which is why `first` stays at 1.
  moved_to = list.add([&] { ++second; });
  list.notify();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST(ListenerHandle, AHandleOutlivingItsListIsHarmless) {
  ListenerHandle handle;
  {
    ListenerList<> list;
    handle = list.add([] {});
    EXPECT_TRUE(handle.active());
  }
  EXPECT_FALSE(handle.active());
  handle.reset();
}

// A callback may drop registrations, its own among them, while a pass runs; a dropped callback
// is not called again, even by the running pass, because its owner may already be gone.
TEST(ListenerHandle, ListenersRemovedDuringAPassAreNotCalledAgain) {
  ListenerList<> list;
  std::vector<QString> calls;
  std::optional<ListenerHandle> self;
  std::optional<ListenerHandle> later;
  self = list.add([&] {
    calls.push_back(QStringLiteral("self"));
    // The callback still uses its captures after dropping its own registration, so the list must
    // keep the callable alive until it returns.
    self.reset();
    later.reset();
  });
  later = list.add([&] { calls.push_back(QStringLiteral("later")); });
  list.notify();
  list.notify();
  EXPECT_EQ(calls, std::vector<QString>{QStringLiteral("self")});
}

TEST(ListenerHandle, AHandleMayOutliveItsService) {
  ListenerHandle handle;
  int calls = 0;
  {
    ProjectService service(nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")),
                           testing::rich_project());
    handle = service.listeners().on_domain_change([&] { ++calls; });
    service.mark_domain_changed();
  }
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(handle.active());
}

}  // namespace
}  // namespace zorvek
