#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace ts {
namespace {

using Strings = std::vector<std::string>;

// Three subscribers, known by their addresses as components are; each handler notes who heard
// what.
class EventTest : public testing::Test {
 protected:
  Event<int>::Handler Hear(const std::string& who) {
    return [this, who](int value) { heard.push_back(who + ":" + std::to_string(value)); };
  }
  // A handler that notes it heard, then does `then` on the first raise only.
  Event<int>::Handler HearThen(const std::string& who, std::function<void()> then) {
    return [this, who, then, done = false](int value) mutable {
      heard.push_back(who + ":" + std::to_string(value));
      if (done) return;
      done = true;
      then();
    };
  }
  Strings Raise(int value) {
    heard.clear();
    event.Invoke(value);
    return heard;
  }

  Event<int> event;
  Strings heard;
  int a = 0, b = 0, c = 0, d = 0;
};

TEST_F(EventTest, SubscribersAreAddedAndRemovedBySubscriber) {
  event.Add(&a, Hear("a"));
  event.Add(&b, Hear("b"));
  EXPECT_EQ(Raise(1), (Strings{"a:1", "b:1"}));
  EXPECT_EQ(event.Count(), 2);

  event.Remove(&a);
  event.Remove(&c);  // not subscribed: ignored
  EXPECT_FALSE(event.Contains(&a));
  EXPECT_TRUE(event.Contains(&b));
  EXPECT_EQ(Raise(2), (Strings{"b:2"}));

  event.Add(&a, Hear("a again"));
  EXPECT_EQ(Raise(3), (Strings{"b:3", "a again:3"}));
  event.Clear();
  EXPECT_EQ(Raise(4), Strings{});
  EXPECT_EQ(event.Count(), 0);
}

TEST_F(EventTest, SubscriberAddedTwiceRunsOncePerRaise) {
  event.Add(&a, Hear("first"));
  event.Add(&a, Hear("second"));
  EXPECT_EQ(Raise(1), (Strings{"first:1"}));
  EXPECT_EQ(event.Count(), 1);
  event.Remove(&a);
  EXPECT_EQ(Raise(2), Strings{});
}

TEST_F(EventTest, SubscriberRemovedDuringARaiseIsNotCalledAfterwards) {
  struct Case {
    const char* what;
    const void* removed;  // null: b clears the whole event
    Strings firstRaise;
    Strings secondRaise;
  };
  const Case cases[] = {
      {"b removes itself", &b, {"a:1", "b:1", "c:1"}, {"a:2", "c:2"}},
      {"b removes c, still to come", &c, {"a:1", "b:1"}, {"a:2", "b:2"}},
      {"b removes a, already called", &a, {"a:1", "b:1", "c:1"}, {"b:2", "c:2"}},
      {"b clears the event", nullptr, {"a:1", "b:1"}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    event.Clear();
    event.Add(&a, Hear("a"));
    event.Add(&b, HearThen("b", [this, removed = k.removed] {
      removed ? event.Remove(removed) : event.Clear();
    }));
    event.Add(&c, Hear("c"));
    EXPECT_EQ(Raise(1), k.firstRaise);
    EXPECT_EQ(Raise(2), k.secondRaise);
    EXPECT_EQ(event.Count(), static_cast<int>(k.secondRaise.size()));
  }
}

TEST_F(EventTest, SubscriberAddedDuringARaiseIsFirstCalledByTheNextRaise) {
  // Many newcomers, so the running handler would move if the event's storage did.
  std::vector<int> newcomers(64);
  event.Add(&a, HearThen("a", [this, &newcomers] {
    for (int& n : newcomers) event.Add(&n, [](int) {});
    event.Add(&d, Hear("d"));
    heard.push_back("a added them");
  }));
  event.Add(&b, Hear("b"));
  EXPECT_EQ(Raise(1), (Strings{"a:1", "a added them", "b:1"}));
  EXPECT_EQ(Raise(2), (Strings{"a:2", "b:2", "d:2"}));
  EXPECT_EQ(event.Count(), 67);
}

TEST_F(EventTest, RaisingInsideARaiseRunsTheInnerRaiseFirst) {
  event.Add(&a, HearThen("a", [this] { event.Invoke(10); }));
  // b leaves during the inner raise; the outer raise must not call it any more.
  event.Add(&b, HearThen("b", [this] { event.Remove(&b); }));
  event.Add(&c, Hear("c"));
  EXPECT_EQ(Raise(1), (Strings{"a:1", "a:10", "b:10", "c:10", "c:1"}));
  EXPECT_EQ(Raise(2), (Strings{"a:2", "c:2"}));
  EXPECT_EQ(event.Count(), 2);
}

}  // namespace
}  // namespace ts
