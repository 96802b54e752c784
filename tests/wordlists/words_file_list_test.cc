/*
 * Checks the list of words-to-ignore files that the user picks from, and the lookup that ties a
 * common-word file name to a language. The list stays sorted while paths are added, and a
 * selection moves with additions and is cleared by a removal, so positions are only valid until
 * the next change. Refusals are reported through the front end, whose recorded messages the tests
 * read.
 */
#include "wordlists/words_file_list.h"

#include <gtest/gtest.h>

#include "support/test_paths.h"
#include "wordlists/common_words.h"
#include "support/scripted_front_end.h"

namespace quenlark {
namespace {

using testing::ScriptedFrontEnd;

TEST(WordsFileList, KeepsPathsAsChosenInAlphabeticalOrder) {
  ScriptedFrontEnd fe;
  WordsFileList list;
  EXPECT_TRUE(list.AddToList(T("/home/u/Lists/Stop.TXT"), true, fe));
  EXPECT_TRUE(list.AddToList(T("/home/u/b.txt"), true, fe));
  EXPECT_TRUE(list.AddToList(T("/home/u/lists/stop.txt"), true, fe));  // another file on Linux
  EXPECT_TRUE(list.AddToList(T("/home/u/a.txt"), true, fe));
  // The order ignores case: by character code 'L' (76) would come before 'a' (97), yet "Lists" is
  // expected after "b.txt". Case still separates the two stop files, so both are kept.
  EXPECT_EQ(list.entries(), (std::vector<Text>{T("/home/u/a.txt"), T("/home/u/b.txt"),
                                               T("/home/u/Lists/Stop.TXT"),
                                               T("/home/u/lists/stop.txt")}));
  EXPECT_EQ(list.SelectedPath(), T("/home/u/a.txt"));  // the last one added
  EXPECT_TRUE(fe.messages.empty());
}

TEST(WordsFileList, RefusesAnExactDuplicate) {
  ScriptedFrontEnd fe;
  WordsFileList list;
  ASSERT_TRUE(list.AddToList(T("/data/stop.txt"), true, fe));
  ASSERT_TRUE(list.AddToList(T("/data/more.txt"), true, fe));
  // The second argument decides whether a refusal is announced: false refuses silently, true also
  // shows the message.
  EXPECT_FALSE(list.AddToList(T("/data/stop.txt"), false, fe));
  EXPECT_TRUE(fe.messages.empty());
  EXPECT_FALSE(list.AddToList(T("/data/stop.txt"), true, fe));
  ASSERT_EQ(fe.messages.size(), 1u);
  EXPECT_EQ(fe.messages[0].text, T("/data/stop.txt\r\nis already in this list. If the file has changed\r\n"
                                "select it from the drop-down list and reload it."));
  EXPECT_EQ(fe.messages[0].title, T("Already present"));
  EXPECT_EQ(fe.messages[0].icon, MessageIcon::kInformation);
  EXPECT_EQ(list.size(), 2);
  // Positions count from 0 in sorted order, so "more.txt" is at 0 although it was added later; -1
  // means not found.
  EXPECT_EQ(list.FindInList(T("/data/stop.txt")), 1);
  EXPECT_EQ(list.FindInList(T("/data/STOP.txt")), -1);
}

TEST(WordsFileList, EmptyPathIsASuccessThatAddsNothing) {
  ScriptedFrontEnd fe;
  WordsFileList list;
  // True here does not mean that an entry exists, so a caller has to look at the list or the
  // selection to know.
  EXPECT_TRUE(list.AddToList(Text(), true, fe));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.HasSelection());
}

TEST(WordsFileList, RemoveSelectedItem) {
  ScriptedFrontEnd fe;
  WordsFileList list;
  list.AddToList(T("/a"), false, fe);
  list.AddToList(T("/b"), false, fe);
  list.AddToList(T("/c"), false, fe);
  // Adding "/c" left it selected, so "/b" has to be chosen explicitly. After the removal the
  // selection does not pass on to a neighbour.
  list.Select(1);
  list.RemoveSelectedItem();
  EXPECT_EQ(list.entries(), (std::vector<Text>{T("/a"), T("/c")}));
  EXPECT_FALSE(list.HasSelection());
  list.RemoveSelectedItem();  // nothing selected: nothing happens
  EXPECT_EQ(list.size(), 2);
}

TEST(LanguageIndexOfFile, MatchesTheBareFileNameExactly) {
  struct Case {
    const char* name;
    int index;
  };
  // Indexes 0 to 5 are single languages, 6 is the combined file, and 7 stands for any name that
  // matches none, the empty one included.
  const Case kCases[] = {
      {"cwds_en.txt", 0}, {"cwds_de.txt", 1}, {"cwds_es.txt", 2},
      {"cwds_pt.txt", 3}, {"cwds_it.txt", 4}, {"cwds_fr.txt", 5},
      {"cwds_en_de_es_pt_it_fr.txt", 6},
      {"CWDS_EN.TXT", 7},         // case matters
      {"/opt/q/cwds_en.txt", 7},  // a folder part is not a bare name
      {"", 7}, {"stop.txt", 7},
  };
  for (const Case& c : kCases) EXPECT_EQ(LanguageIndexOfFile(T(c.name)), c.index) << c.name;
  EXPECT_EQ(LanguageNameInQuestion(6), T("all six languages"));
  EXPECT_EQ(LanguageCaption(6), T("All six languages"));
  EXPECT_EQ(LanguageCaption(7), T("[No language selected]"));
}

}  // namespace
}  // namespace quenlark
