/*
 * Records the entries of one listing and replays them, so that a second listing can take them back
 * without reading the table. The tests make their calls in a fixed order: StartRecording, a Keep
 * for each entry, StartReplay, then lookups by position. The replay works like a cursor, handing
 * entries back while the positions asked for follow the recorded order. Also covered are whether a
 * position is listed at all and the bound at which recording ends.
 */
#include "report/listed_entries.h"

#include <gtest/gtest.h>

namespace quenlark {
namespace {

ListedEntries::Entry At(int32_t position, int32_t frequency = 2) {
  ListedEntries::Entry entry;
  entry.position = position;
  entry.frequency = frequency;
  return entry;
}

TEST(ListedEntries, AReplayHandsBackOnlyTheEntryKeptForThatPosition) {
  struct Case {
    const char* name;
    std::vector<int32_t> asked;   // the positions the second listing asks for
    std::vector<bool> replayed;   // whether each comes from the kept entries
  };
  const Case kCases[] = {
      {"same positions", {7, 3, 9}, {true, true, true}},
      {"one more than kept", {7, 3, 9, 4}, {true, true, true, false}},
      // Once a position differs the rest is read from the table, even a
      // position that was kept.
      {"another order", {7, 9, 3}, {true, false, false}},
      {"another start", {3, 7, 9}, {false, false, false}},
  };
  for (const Case& c : kCases) {
    ListedEntries entries;
    entries.StartRecording(3);
    entries.Keep(At(7, 5), U"red wine", nullptr);
    // KeepNext notes which position follows in the recorded order: 7 leads to 3, and below 3 leads
    // to 9. The last entry gets none.
    entries.KeepNext(7, 3);
    std::vector<FileCount> files = {{1, 2}, {4, 1}};
    entries.Keep(At(3, 4), U"white wine", &files);
    entries.KeepNext(3, 9);
    entries.Keep(At(9, 2), U"a glass", nullptr);
    entries.StartReplay();
    for (size_t k = 0; k < c.asked.size(); ++k) {
      const ListedEntries::Entry* kept = entries.Replay(c.asked[k]);
      ASSERT_EQ(kept != nullptr, c.replayed[k]) << c.name << " " << k;
      if (!kept) continue;
      EXPECT_EQ(kept->position, c.asked[k]) << c.name;
      if (kept->position == 3) {
        EXPECT_EQ(entries.Phrase(*kept), U"white wine");
        EXPECT_EQ(kept->frequency, 4);
        std::vector<FileCount> back;
        entries.FilesInto(*kept, back);
        EXPECT_EQ(back, files);
        int32_t next = 0;
        // The cursor stands at 3, so the successor of 3 is known. 7 was recorded with a successor
        // too, but the replay has passed it and refuses.
        EXPECT_TRUE(entries.ReplayNext(3, next));
        EXPECT_EQ(next, 9);
        EXPECT_FALSE(entries.ReplayNext(7, next));
      }
    }
  }
}

TEST(ListedEntries, ACompleteRecordingKnowsTheListedPositionsInTableOrder) {
  ListedEntries entries;
  entries.StartRecording(2);
  entries.Keep(At(2), U"blue sky", nullptr);
  entries.Keep(At(5), U"red wine", nullptr);
  entries.StartReplay();
  for (int32_t position = 1; position <= 7; ++position) {
    bool listed = true;
    ASSERT_TRUE(entries.ReplayKnowsListed(position, listed)) << position;
    EXPECT_EQ(listed, position == 2 || position == 5) << position;
    // Replaying 2 and 5 when they are reached moves the cursor on, which keeps it in step with the
    // rising positions.
    if (listed) {
      ASSERT_NE(entries.Replay(position), nullptr) << position;
    }
  }
  // A replay that went another way no longer knows.
  entries.StartReplay();
  // The first recorded position is 2, so asking for 3 breaks the replay at once.
  EXPECT_EQ(entries.Replay(3), nullptr);
  bool listed = false;
  EXPECT_FALSE(entries.ReplayKnowsListed(4, listed));
}

TEST(ListedEntries, ARecordingStopsWholeAtItsBound) {
  // Phrases of 4096 characters: the characters' bound is reached first.
  const Text phrase(4096, U'x');
  ListedEntries entries;
  entries.StartRecording(0);
  int32_t kept = 0;
  // All 5000 phrases would come to 20,480,000 characters. The checks on kept place the bound
  // between 1000 and 5000 entries without fixing its exact value.
  for (int32_t position = 1; position <= 5000; ++position) {
    Text p = phrase;
    // The first letter varies with the position (1 gives b, 25 gives z, 26 gives a), so a phrase
    // handed back for a neighbouring entry is noticed.
    p[0] = static_cast<char32_t>(U'a' + position % 26);
    entries.Keep(At(position), p, nullptr);
  }
  kept = static_cast<int32_t>(entries.size());
  ASSERT_GT(kept, 1000);
  ASSERT_LT(kept, 5000);
  entries.StartReplay();
  // Entries were left out: only the table knows which positions are listed.
  bool listed = false;
  EXPECT_FALSE(entries.ReplayKnowsListed(1, listed));
  for (int32_t position = 1; position <= kept; ++position) {
    const ListedEntries::Entry* entry = entries.Replay(position);
    ASSERT_NE(entry, nullptr) << position;
    TextView p = entries.Phrase(*entry);
    ASSERT_EQ(p.size(), phrase.size());
    EXPECT_EQ(p[0], static_cast<char32_t>(U'a' + position % 26)) << position;
  }
  EXPECT_EQ(entries.Replay(kept + 1), nullptr);

  // Cleared, nothing is replayed.
  entries.Clear();
  entries.StartReplay();
  EXPECT_EQ(entries.Replay(1), nullptr);
}

}  // namespace
}  // namespace quenlark
