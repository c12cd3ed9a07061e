#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/ComponentList.h"

namespace ts {
namespace {

// Notes its number in a shared list when it is destroyed.
class Numbered : public Component {
 public:
  Numbered(int number, std::vector<int>& gone) : number_(number), gone_(gone) {}
  ~Numbered() override { gone_.push_back(number_); }
  int number() const { return number_; }

 private:
  int number_;
  std::vector<int>& gone_;
};

std::vector<int> Numbers(const ComponentList& list) {
  std::vector<int> numbers;
  for (const auto& c : list) numbers.push_back(static_cast<const Numbered*>(c.get())->number());
  return numbers;
}

// The first component lives in the list itself and moves out when a second comes: the order, the
// components themselves and their destruction must not notice, whichever count the list grows to.
TEST(ComponentListTest, KeepsOrderAndDestroysFirstToLastAcrossEveryCount) {
  for (const size_t reserved : {0u, 1u, 2u, 5u}) {
    for (int count = 0; count <= 9; ++count) {
      SCOPED_TRACE("reserved " + std::to_string(reserved) + ", count " + std::to_string(count));
      std::vector<int> gone;
      std::vector<int> expected;
      std::vector<const Component*> made;
      {
        ComponentList list;
        list.reserve(reserved);
        for (int i = 0; i < count; ++i) {
          auto component = std::make_unique<Numbered>(i, gone);
          made.push_back(component.get());
          list.push_back(std::move(component));
          expected.push_back(i);
          ASSERT_EQ(list.size(), static_cast<size_t>(i + 1));
          for (int k = 0; k <= i; ++k) EXPECT_EQ(list[static_cast<size_t>(k)].get(), made[k]);
        }
        EXPECT_EQ(list.empty(), count == 0);
        EXPECT_EQ(Numbers(list), expected);
        EXPECT_TRUE(gone.empty());
      }
      EXPECT_EQ(gone, expected);
    }
  }
}

// Room made after components are in (a scene build that learns of more) keeps them where they
// were in the order, and the list grows past it as before.
TEST(ComponentListTest, RoomMadeLaterKeepsWhatIsHeld) {
  for (const int held : {1, 2, 3}) {
    SCOPED_TRACE(held);
    std::vector<int> gone;
    {
      ComponentList list;
      std::vector<int> expected;
      for (int i = 0; i < held; ++i) {
        list.push_back(std::make_unique<Numbered>(i, gone));
        expected.push_back(i);
      }
      list.reserve(static_cast<size_t>(held) + 2);
      for (int i = held; i < held + 4; ++i) {
        list.push_back(std::make_unique<Numbered>(i, gone));
        expected.push_back(i);
      }
      EXPECT_EQ(Numbers(list), expected);
      EXPECT_TRUE(gone.empty());
    }
    EXPECT_EQ(gone.size(), static_cast<size_t>(held + 4));
  }
}

TEST(ComponentListTest, TakesComponentsAgainAfterBeingCleared) {
  for (const int before : {1, 3}) {
    SCOPED_TRACE(before);
    std::vector<int> gone;
    ComponentList list;
    for (int i = 0; i < before; ++i) list.push_back(std::make_unique<Numbered>(i, gone));
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_EQ(gone.size(), static_cast<size_t>(before));
    list.push_back(std::make_unique<Numbered>(10, gone));
    list.push_back(std::make_unique<Numbered>(11, gone));
    EXPECT_EQ(Numbers(list), (std::vector<int>{10, 11}));
  }
}

}  // namespace
}  // namespace ts
