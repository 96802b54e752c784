/*
 * Checks the exact text of the header and entry lines of a phrase listing, in the window form with
 * padded columns and in the file form with tabs. A test first calls Lay, which hands the options
 * and the facts of a count to ComputeColumnWidths, and then compares what Header and Entry build
 * from that state. The layout object is reused from one format to the next within a test, so each
 * new call must replace the widths and shares of the one before.
 */
#include "report/line_layout.h"

#include <gtest/gtest.h>

#include <map>

namespace quenlark {
namespace {

// Two listed phrases: "red wine" (3 times, in files 1 and 2) and "the big
// cat" (2 times), out of 4 files scanned.
class LineLayoutTest : public ::testing::Test {
 protected:
  // Must run before Header or Entry, which rely on the widths and facts set here. The 5
  // occurrences and 4 files are the divisors behind the expected shares: 3 / 5 is 60.00%, and 2
  // files of 4 is 0.500.
  void Lay(int format, bool relative = false, bool byFiles = false, Text folder = U"/data/texts") {
    LayoutOptions options;
    options.displayFormat = format;
    options.relativeFrequency = relative;
    options.sortByNumberOfFiles = byFiles;
    options.folderText = folder;
    LayoutFacts facts;
    facts.lngNumWordsIncluded = 2;
    facts.lngMaxFrequency = 3;
    facts.lngNumOccurrences = 5;
    facts.lngNumFilesDone = 4;
    facts.intMaxWordLengthFound = 11;
    std::map<int32_t, Text> names = {{1, folder + U"/a.txt"}, {2, folder + U"/b.txt"}};
    // The map is captured by value, because Lay's own copy is gone by the time an entry is built.
    // A file number other than 1 or 2 makes at() throw.
    layout.ComputeColumnWidths(options, facts, [names](int32_t n) { return names.at(n); });
  }
  EntryView RedWine() {
    EntryView e;
    // The phrase carries a space on either side; the expected lines show it without them.
    e.phrase = U" red wine ";
    e.frequency = 3;
    e.rank = 1;
    e.numFiles = 2;
    // Pairs of file number and occurrences in that file: 1 in a.txt and 2 in b.txt, adding up to
    // the frequency of 3.
    e.files = {{1, 1}, {2, 2}};
    // Building an entry with the file fraction column writes the fraction through this pointer, so
    // it points at a fixture member that outlives the local view.
    e.fileFraction = &fraction;
    return e;
  }
  Text Header(bool fileForm) { return layout.BuildHeaderLine(fileForm, U""); }
  Text Entry(bool fileForm) {
    EntryView e = RedWine();
    return layout.BuildEntryLine(fileForm, e);
  }

  LineLayout layout;
  // No real fraction is negative, so a value never written cannot pass for the expected 0.5.
  float fraction = -1.0f;
};

TEST_F(LineLayoutTest, WindowFormOfEveryColumnFormat) {
  struct Case {
    int format;
    const char32_t* header;
    const char32_t* entry;
  };
  // Numbers are right-aligned in 8 places and the phrase is padded to the longest, 11, when a
  // column follows it. In format 1 the rank takes a space and 8 places, then two spaces, "red
  // wine" with 3 spaces of padding, two more spaces and the frequency. Where the phrase comes last
  // it is not padded, and the header tells the longest length instead.
  const Case kCases[] = {
      {0, U"     Rank      Freq  Phrase [longest has 11 characters]", U"        1         3  red wine"},
      {1, U"     Rank  Phrase           Freq", U"        1  red wine            3"},
      {2, U"     Rank      Freq", U"        1         3"},
      {3, U"     Rank  Phrase [longest has 11 characters]", U"        1  red wine"},
      {4, U"     Freq      Rank", U"        3         1"},
      {5, U"      Freq  Phrase [longest has 11 characters]", U"         3  red wine"},
      {6, U"Phrase            Rank", U"red wine             1"},
      {7, U"Phrase            Freq", U"red wine             3"},
      {8, U"Phrase [longest has 11 characters]", U"red wine"},
      {9, U"Phrase [longest has 11 characters]", U"red wine"},
      {10, U"Phrase            Freq  Files", U"red wine             3     2"},
  };
  for (const Case& c : kCases) {
    Lay(c.format);
    EXPECT_EQ(Header(false), c.header) << c.format;
    EXPECT_EQ(Entry(false), c.entry) << c.format;
  }
}

TEST_F(LineLayoutTest, FileFormSeparatesFieldsByTabs) {
  struct Case {
    int format;
    const char32_t* header;
    const char32_t* entry;
  };
  // Numbers keep their 8 places, but the phrase is not padded, since the tab ends it. A phrase in
  // the last column still has its tab, and format 10 has two tabs between phrase and frequency.
  const Case kCases[] = {
      {0, U"    Rank\t    Freq\tPhrase\t [longest has 11 characters]", U"       1\t       3\tred wine\t"},
      {1, U"    Rank\tPhrase\t    Freq", U"       1\tred wine\t       3"},
      {2, U"    Rank\t    Freq", U"       1\t       3"},
      {3, U"    Rank\tPhrase\t [longest has 11 characters]", U"       1\tred wine\t"},
      {4, U"    Freq\t    Rank", U"       3\t       1"},
      {5, U"    Freq\tPhrase\t [longest has 11 characters]", U"       3\tred wine\t"},
      {6, U"Phrase\t    Rank", U"red wine\t       1"},
      {7, U"Phrase\t    Freq", U"red wine\t       3"},
      {8, U"Phrase\t [longest has 11 characters]", U"red wine\t"},
      {9, U"Phrase\t [longest has 11 characters]", U"red wine\t"},
      {10, U"Phrase\t\t    Freq\t Files", U"red wine\t\t       3\t    2"},
  };
  for (const Case& c : kCases) {
    Lay(c.format);
    EXPECT_EQ(Header(true), c.header) << c.format;
    EXPECT_EQ(Entry(true), c.entry) << c.format;
  }
}

TEST_F(LineLayoutTest, RelativeFrequencies) {
  Lay(0, true);
  EXPECT_EQ(Header(false), U"     Rank  Rel freq  Phrase [longest has 11 characters]");
  EXPECT_EQ(Entry(false), U"        1    60.00%  red wine");
  // One occurrence of the 5 set by Lay.
  EXPECT_EQ(layout.RelativeFrequencyText(1), U"20.00%");
  // 3 of 8 occurrences.
  LayoutFacts facts;
  facts.lngNumOccurrences = 8;
  facts.lngMaxFrequency = 3;
  LayoutOptions options;
  options.displayFormat = 2;
  options.relativeFrequency = true;
  // Format 2 shows rank and frequency without file names, so no name callback is given.
  layout.ComputeColumnWidths(options, facts, nullptr);
  EntryView e = RedWine();
  EXPECT_EQ(layout.BuildEntryLine(false, e), U"        1    37.50%");
}

TEST_F(LineLayoutTest, RelativeFrequenciesInBothFormsOfEveryFormatThatShowsThem) {
  struct Case {
    int format;
    const char32_t* window;
    const char32_t* file;
  };
  // Formats 3, 6, 8 and 9 show no frequency and are left out; format 0 has its window form in the
  // test above.
  const Case kCases[] = {
      {1, U"        1  red wine       60.00%", U"       1\tred wine\t  60.00%"},
      {2, U"        1    60.00%", U"       1\t  60.00%"},
      {4, U"   60.00%         1", U"  60.00%\t       1"},
      {5, U"    60.00%  red wine", U"  60.00%\tred wine\t"},
      {7, U"red wine        60.00%", U"red wine\t  60.00%"},
      {10, U"red wine        60.00%     2", U"red wine\t\t  60.00%\t    2"},
  };
  for (const Case& c : kCases) {
    Lay(c.format, true);
    EXPECT_EQ(Entry(false), c.window) << c.format;
    EXPECT_EQ(Entry(true), c.file) << c.format;
  }
  // The same frequency in a listing of another count has its own share.
  Lay(2, true);
  EXPECT_EQ(Entry(true), U"       1\t  60.00%");
  LayoutFacts facts;
  // The frequency stays 3 while the total goes from 5 to 7: 3 / 7 is 42.86%. A share text kept
  // from the earlier count would still read 60.00%.
  facts.lngNumOccurrences = 7;
  facts.lngMaxFrequency = 3;
  LayoutOptions options;
  options.displayFormat = 2;
  options.relativeFrequency = true;
  layout.ComputeColumnWidths(options, facts, nullptr);
  EntryView e = RedWine();
  EXPECT_EQ(layout.BuildEntryLine(true, e), U"       1\t  42.86%");
}

TEST_F(LineLayoutTest, ColumnsWidenForLongNumbersAndNeverTruncate) {
  LayoutFacts facts;
  facts.lngNumWordsIncluded = 123456789;
  facts.lngMaxFrequency = 5;
  facts.intMaxWordLengthFound = 3;
  LayoutOptions options;
  options.displayFormat = 1;
  layout.ComputeColumnWidths(options, facts, nullptr);
  // The count 123456789 has nine digits, so the rank column grows to 9. A frequency of 5 and a
  // longest phrase of 3 need less than 8, and those columns stay at 8.
  EXPECT_EQ(layout.intRankWidth(), 9);
  EXPECT_EQ(layout.intFreqWidth(), 8);
  EXPECT_EQ(layout.intPhraseWidth(), 8);
  EntryView e = RedWine();
  // Ten digits in a column of 9: the number is written whole and pushes the rest of the line one
  // place to the right.
  e.rank = 1234567890;
  EXPECT_EQ(layout.BuildEntryLine(false, e), U" 1234567890  red wine         3");
}

TEST_F(LineLayoutTest, FileFractionColumn) {
  Lay(10, false, true);
  EXPECT_EQ(Header(false), U"Phrase            Freq  Files   File freq");
  EXPECT_EQ(Entry(false), U"red wine             3     2    0.500");
  // Read after Entry has run, which is what fills it: 2 files of the 4 done.
  EXPECT_FLOAT_EQ(fraction, 0.5f);
  EXPECT_EQ(Header(true), U"Phrase\t\t    Freq\t Files\tFile freq");
  EXPECT_EQ(Entry(true), U"red wine\t\t       3\t       2\t0.500");
}

TEST_F(LineLayoutTest, PhraseBlocks) {
  // A short folder path is written out in full, without a folder header.
  Lay(11);
  EXPECT_EQ(Header(false), U"");
  // In format 11 the entry ends with a line break; in format 12 below it does not.
  EXPECT_EQ(Entry(false), U"red wine\r\n    /data/texts/a.txt\r\n    /data/texts/b.txt\r\n");

  // A longer one is abbreviated to {Folder}.
  Lay(11, false, false, U"/home/user/corpus");
  EXPECT_EQ(Header(true), U"\r\n{Folder} = /home/user/corpus\r\n");
  EXPECT_EQ(Entry(true), U"red wine\r\n    {Folder}/a.txt\r\n    {Folder}/b.txt\r\n");

  // Per-file frequencies: the file with most occurrences first.
  Lay(12, false, false, U"/home/user/corpus");
  EXPECT_EQ(Header(false), U"{Folder} = /home/user/corpus");
  // File 2 comes before file 1 although RedWine lists them the other way round, because 2
  // occurrences outrank 1.
  EXPECT_EQ(Entry(false), U"red wine\r\n        2 {Folder}/b.txt\r\n        1 {Folder}/a.txt");
  EXPECT_EQ(layout.BuildHeaderLine(false, U"There are 2 phrases.\r\n\r\n"),
            U"There are 2 phrases.\r\n\r\n{Folder} = /home/user/corpus");

  Lay(12, true, false, U"/home/user/corpus");
  EXPECT_EQ(Header(true), U"  {Folder} = /home/user/corpus");
  // The shares are of the whole count, not of the phrase: 2 / 5 is 40.00% and 1 / 5 is 20.00%,
  // where dividing by the phrase's own 3 would give 66.67% and 33.33%.
  EXPECT_EQ(Entry(true), U"  red wine\r\n  40.00% {Folder}/b.txt\r\n  20.00% {Folder}/a.txt");

  // Format 12 also leaves the folder header out when the path is short.
  Lay(12, false, false, U"/d");
  EXPECT_EQ(Header(false), U"");
}

TEST_F(LineLayoutTest, PreambleGoesBeforeTheHeaderAndTheNoteAfterIt) {
  Lay(8);
  // The preamble brings its own line breaks; BuildHeaderLine puts none between it and the header.
  EXPECT_EQ(layout.BuildHeaderLine(false, U"There is one phrase.\r\n\r\n"),
            U"There is one phrase.\r\n\r\nPhrase [longest has 11 characters]");
  // Without a phrase column there is no note on the longest phrase.
  Lay(2);
  EXPECT_EQ(layout.BuildHeaderLine(true, U"Summary\r\n\r\n"), U"Summary\r\n\r\n    Rank\t    Freq");
}

}  // namespace
}  // namespace quenlark
