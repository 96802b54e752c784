#include "engine/position_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace quenlark {
namespace {

// Every position of a table is asked about: members are found with their
// place among the members, and no other position is a member. The sets
// sit on and around the 64-position words the places are counted by.
TEST(PositionSet, MembersAreFoundWithTheirPlacesAndNothingElse) {
  struct Case {
    const char* name;
    size_t positions;
    std::vector<int32_t> members;
  };
  std::vector<int32_t> every(200), everyThird;
  for (int32_t p = 0; p < 200; ++p) every[static_cast<size_t>(p)] = p;
  for (int32_t p = 2; p < 1000; p += 3) everyThird.push_back(p);
  const Case cases[] = {
      {"none", 100, {}},
      {"empty table", 0, {}},
      {"word edges", 200, {0, 62, 63, 64, 65, 127, 128, 199}},
      {"every position", 200, every},
      {"every third", 1000, everyThird},
      {"last position of a full word", 64, {63}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PositionSet set;
    set.Assign(c.positions, c.members);
    EXPECT_TRUE(set.Covers(c.positions));
    EXPECT_FALSE(set.Covers(c.positions + 1));
    size_t next = 0;
    for (size_t p = 0; p < c.positions + 70; ++p) {
      const bool member = next < c.members.size() && static_cast<size_t>(c.members[next]) == p;
      ASSERT_EQ(set.Contains(p), member) << p;
      if (member) {
        EXPECT_EQ(set.PlaceOf(p), next++) << p;
      }
    }
  }
}

TEST(PositionSet, AClearedSetCoversNoTable) {
  PositionSet set;
  EXPECT_FALSE(set.Covers(0));
  set.Assign(10, std::vector<int32_t>{3});
  set.Clear();
  EXPECT_FALSE(set.Covers(10));
  EXPECT_FALSE(set.Contains(3));
}

}  // namespace
}  // namespace quenlark
