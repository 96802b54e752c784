/*
 * Runs Listing on a real CountEngine and compares the window's text and the output file's bytes
 * with the expected listings. The fixture puts phrases straight into the engine's table, takes the
 * engine through the steps that finish a count and builds the summary; a test then chooses format,
 * order, source or filter and asks for a listing. Messages, questions and stop requests go through
 * a scripted front end, the overwrite question through a scripted input box. Boxes without a limit
 * serve to show that listings printed as they grow, or built in chunks, equal the plain ones.
 */
#include "report/listing.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <utility>

#include "report/display_format.h"
#include "support/scripted_front_end.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::ScriptedFrontEnd;

// Records what the overwrite question asked and returns the next scripted answer. An empty Text
// among the answers plays Cancel; that differs from an empty queue, where the proposed path comes
// back as if OK had been clicked.
class ScriptedInputBox : public InputBox {
 public:
  struct Asked {
    Text prompt, title, proposed;
  };
  // Answers in order; without one the proposed text is taken (OK).
  std::deque<Text> answers;
  std::vector<Asked> asked;
  Text AskForText(const Text& prompt, const Text& title, const Text& proposed) override {
    asked.push_back({prompt, title, proposed});
    if (answers.empty()) return proposed;
    Text a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Opened in binary so that line ends and single-byte characters are compared as they were written.
// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Text Utf8(const fs::path& path) { return DecodeUtf8(path.string()); }

// times counts the occurrences within one file, and file is a number from 1. A phrase found in
// several files needs an item for each: red wine with 1 in file 1 and 2 in file 3 has a frequency
// of 3 in two files. Only a pointer to the characters is held, so they must live until CountList
// has run.
struct Counted {
  const char32_t* phrase;
  int times;
  int32_t file = 1;
};

// A test fills the table with Count or CountList before it asks for a listing. Both end with
// BuildSummary, so settings that the summary mentions, such as the number of words, have to be set
// before them.
class ListingTest : public ::testing::Test {
 protected:
  ListingTest() : engine(frontEnd), listing(engine, catalogue, inputBox) {
    catalogue.Load(testing::DataDir() / "zova.dat");
  }

  // A finished count of these phrases with the given minimum frequency.
  void Count(std::initializer_list<Counted> phrases, int minFrequency = 2) {
    std::vector<Counted> all(phrases);
    CountList(all, minFrequency);
  }
  // Takes the engine through the end of a count in a fixed order: fill the table, sort by key,
  // mark the listed phrases, exclude redundant subphrases, compute statistics, build the frequency
  // chain. The minimum frequency goes into the settings before any of these steps, and the summary
  // is built last, from a finished count.
  void CountList(const std::vector<Counted>& phrases, int minFrequency = 2) {
    engine.settings.intMFPThresholdFrequency = static_cast<int16_t>(minFrequency);
    engine.BeginCount();
    engine.ResetPhraseTable();
    int32_t lastFile = 0;
    for (const Counted& c : phrases) {
      // Names are added up to the highest file number met, so that file 3 is f3.txt even when no
      // phrase comes from file 2. For items in files 1, 3 and 2, the second item adds f2 and f3
      // and the third adds nothing.
      for (int32_t f = lastFile + 1; f <= c.file; ++f)
        engine.fileNameList.Add(U"/home/user/corpus/f" + IntegerText(f) + U".txt");
      lastFile = std::max(lastFile, c.file);
      for (int k = 0; k < c.times; ++k) engine.table.Count(c.phrase, &c.file);
    }
    engine.state.lngNumWords = engine.table.size();
    engine.SortPhrasesByKey();
    engine.MarkListedPhrases();
    engine.ExcludeRedundantSubphrases();
    engine.ComputePhraseStatistics();
    engine.BuildFrequencyChain();
    engine.state.blnWordsGot = true;
    listing.BuildSummary();
  }
  const Text& Box() { return engine.output.text(); }

  // Members are constructed in the order of their declaration. engine needs frontEnd, and listing
  // needs engine, catalogue and inputBox, so listing has to stay last.
  ScriptedFrontEnd frontEnd;
  CountEngine engine;
  MessageCatalogue catalogue;
  ScriptedInputBox inputBox;
  Listing listing;
};

// once only stays under the default minimum frequency of 2, so listings of this set have three
// entries. An initializer_list at namespace scope keeps its array for as long as it lives itself,
// so every test can read it.
const std::initializer_list<Counted> kWines = {
    {U"red wine", 3}, {U"white wine", 2}, {U"a glass of red", 2}, {U"once only", 1}};

TEST_F(ListingTest, WindowListingByFrequencyAndAlphabetically) {
  engine.settings.intMinNumWordsInPhrase = 2;
  engine.settings.intMaxNumWordsInPhrase = 4;
  Count(kWines);
  listing.ListWords();
  // red wine leads with 3, and the two phrases with 2 follow alphabetically. The 14 in the header
  // is the length of a glass of red, blanks included.
  EXPECT_EQ(Box(),
            U"There are 3 phrases with 2 to 4 words which occur at least twice.\r\n\r\n"
            U"     Rank      Freq  Phrase [longest has 14 characters]\r\n"
            U"        1         3  red wine\r\n"
            U"        2         2  a glass of red\r\n"
            U"        3         2  white wine\r\n");

  // Order 1 is alphabetical. Format 7 has no rank and pads the phrases to one width, so that the
  // frequencies line up under Freq.
  listing.settings.cboWordOrder = 1;
  listing.settings.cboDisplayFormat = 7;
  listing.ListWords();
  EXPECT_EQ(Box(),
            U"There are 3 phrases with 2 to 4 words which occur at least twice.\r\n\r\n"
            U"Phrase               Freq\r\n"
            U"a glass of red          2\r\n"
            U"red wine                3\r\n"
            U"white wine              2\r\n");
  EXPECT_TRUE(frontEnd.messages.empty());
}

TEST_F(ListingTest, OutputFileThenTheSameListingInTheWindow) {
  ScratchDir scratch;
  fs::path out = scratch.path() / "out.txt";
  engine.settings.intMinNumWordsInPhrase = 2;
  engine.settings.intMaxNumWordsInPhrase = 2;
  Count({{U"caf\u00e9 cr\u00e8me", 2}, {U"tea time", 5}});
  listing.settings.source = ReportSource::kSingleFile;
  listing.settings.txbInputFile = U"/texts/menu.txt";
  listing.settings.outputFile.path = Utf8(out);
  listing.settings.cboDisplayFormat = 5;
  listing.ListWords();

  EXPECT_TRUE(listing.blnOutputFileWritten);
  // The file's layout differs from the window's: a first line names the source, tabs end the
  // columns, and each character is a single byte. The length of 10 counts characters; in UTF-8 the
  // accented phrase would take 12 bytes. With equal minimum and maximum the summary says "of 2
  // words" and gives no range.
  EXPECT_EQ(ReadBytes(out),
            "File: /texts/menu.txt\r\n"
            "There are 2 phrases of 2 words which occur at least twice.\r\n\r\n"
            "    Freq\tPhrase\t [longest has 10 characters]\r\n"
            "       5\ttea time\t\r\n"
            "       2\tcaf\xe9 cr\xe8me\t\r\n");
  EXPECT_EQ(Box(),
            U"There are 2 phrases of 2 words which occur at least twice.\r\n\r\n"
            U"      Freq  Phrase [longest has 10 characters]\r\n"
            U"         5  tea time\r\n"
            U"         2  caf\u00e9 cr\u00e8me\r\n");
}

TEST_F(ListingTest, FolderCountsNameTheFolderAndTheFilesScanned) {
  ScratchDir scratch;
  fs::path out = scratch.path() / "out.txt";
  engine.settings.intMinNumWordsInPhrase = 2;
  engine.settings.intMaxNumWordsInPhrase = 3;
  // red wine comes to 3 from files 1 and 3, blue sky to 2 from file 2. Under a phrase the file
  // with the higher count is named first, hence f3 with 2 before f1 with 1.
  Count({{U"red wine", 1, 1}, {U"red wine", 2, 3}, {U"blue sky", 2, 2}});
  listing.settings.source = ReportSource::kFolder;
  listing.settings.txbFolder = U"/home/user/corpus";
  listing.settings.chkIncludeSubfolders = true;
  listing.folder = {3, 2};
  listing.settings.outputFile.path = Utf8(out);
  listing.settings.cboDisplayFormat = 12;
  listing.ListWords();

  const std::string summary =
      "There are 2 phrases with 2 to 3 words which occur at least twice.\r\n\r\n";
  EXPECT_EQ(ReadBytes(out),
            "Folder: /home/user/corpus plus any subfolders\r\n"
            "3 files (in 2 folders) were scanned.\r\n" +
                summary +
                "{Folder} = /home/user/corpus\r\n"
                "red wine\r\n"
                "        2 {Folder}/f3.txt\r\n"
                "        1 {Folder}/f1.txt\r\n"
                "blue sky\r\n"
                "        2 {Folder}/f2.txt\r\n");
  // The window leaves out the line that names the folder but keeps the number of files scanned.
  EXPECT_EQ(Box(), DecodeUtf8("3 files (in 2 folders) were scanned.\r\n" + summary +
                              "{Folder} = /home/user/corpus\r\n"
                              "red wine\r\n"
                              "        2 {Folder}/f3.txt\r\n"
                              "        1 {Folder}/f1.txt\r\n"
                              "blue sky\r\n"
                              "        2 {Folder}/f2.txt\r\n"));

  // Format 10 with the file fraction.
  engine.settings.chkSortByNumberOfFiles = true;
  // The chain holds the order of the listing, so a changed sort setting takes effect only when it
  // is built again. red wine is in 2 of 3 files, shown as 0.667, and blue sky in 1 of 3, shown as
  // 0.333. The table keeps the fraction unrounded, as the last check shows.
  engine.BuildFrequencyChain();
  listing.settings.outputFile.path.clear();
  listing.settings.cboDisplayFormat = 10;
  listing.ListWords();
  EXPECT_EQ(Box(), DecodeUtf8("3 files (in 2 folders) were scanned.\r\n" + summary +
                              "Phrase         Freq  Files   File freq\r\n"
                              "red wine          3     2    0.667\r\n"
                              "blue sky          2     1    0.333\r\n"));
  int32_t redWine = engine.table.Find(U"red wine");
  EXPECT_FLOAT_EQ(engine.table.FileFraction(redWine), 2.0f / 3.0f);
}

TEST_F(ListingTest, FileFractionsOfTheFileAndTheWindowListing) {
  ScratchDir scratch;
  fs::path out = scratch.path() / "out.txt";
  engine.settings.intMinNumWordsInPhrase = 2;
  engine.settings.intMaxNumWordsInPhrase = 3;
  engine.settings.chkSortByNumberOfFiles = true;
  // red wine and blue sky tie with 3 occurrences in 2 files each, so the alphabet puts blue sky
  // first. Of 4 files scanned, 2 give 0.500, and the one file of green tea gives 0.250. The last
  // item goes back to file 1, which has its name already.
  Count({{U"red wine", 1, 1}, {U"red wine", 2, 3}, {U"blue sky", 2, 2}, {U"blue sky", 1, 4}, {U"green tea", 2, 1}});
  listing.settings.source = ReportSource::kFolder;
  listing.settings.txbFolder = U"/home/user/corpus";
  listing.folder = {4, 1};
  listing.settings.outputFile.path = Utf8(out);
  listing.settings.cboDisplayFormat = 10;
  listing.ListWords();
  const std::string summary = "There are 3 phrases with 2 to 3 words which occur at least twice.\r\n\r\n";
  EXPECT_EQ(ReadBytes(out), "Folder: /home/user/corpus\r\n4 files (in 1 folder) were scanned.\r\n" + summary +
                                "Phrase\t\t    Freq\t Files\tFile freq\r\n"
                                "blue sky\t\t       3\t       2\t0.500\r\n"
                                "red wine\t\t       3\t       2\t0.500\r\n"
                                "green tea\t\t       2\t       1\t0.250\r\n");
  EXPECT_EQ(Box(), DecodeUtf8("4 files (in 1 folder) were scanned.\r\n" + summary +
                              "Phrase          Freq  Files   File freq\r\n"
                              "blue sky           3     2    0.500\r\n"
                              "red wine           3     2    0.500\r\n"
                              "green tea          2     1    0.250\r\n"));
  EXPECT_FLOAT_EQ(engine.table.FileFraction(engine.table.Find(U"red wine")), 0.5f);
  EXPECT_FLOAT_EQ(engine.table.FileFraction(engine.table.Find(U"green tea")), 0.25f);
}

// Phrases of 98 characters: 21 of them as comma-list items pass the
// window buffer's 2048 characters exactly with the last item.
std::vector<Counted> LongPhrases(int n) {
  // The items returned point into this static vector, so they are valid until the next call clears
  // it. The vector is filled completely before any pointer is taken, because its growth could move
  // the strings.
  static std::vector<Text> texts;
  texts.clear();
  for (int k = 0; k < n; ++k) {
    // "p10 " has 4 characters and 94 x fill it up to 98, so an item with its ", " takes 100. 20
    // items make 2000 characters and 21 make 2100, one on each side of 2048. Starting at 10 keeps
    // the numbers at two digits, so the alphabetical order is the order of creation.
    Text t = U"p" + IntegerText(10 + k) + U" ";
    t += Text(98 - t.size(), U'x');
    texts.push_back(t);
  }
  std::vector<Counted> counted;
  for (const Text& t : texts) counted.push_back({t.c_str(), 2});
  return counted;
}

TEST_F(ListingTest, CommaListEndsTheSameWhereverTheBufferWasFlushed) {
  // In alphabetical order a line end takes the place of the last separator: n phrases of 98, n - 1
  // separators of 2 and a line end of 2 make n * 100. In frequency order the list stops after its
  // last phrase and is 2 shorter, so three items give 300 and 298 characters.
  for (int n : {3, 20, 21, 22}) {
    CountList(LongPhrases(n));
    listing.settings.cboDisplayFormat = 9;
    listing.settings.cboWordOrder = 1;
    listing.ListWords();
    // The comma list has no header and no summary in front.
    Text list = Box();
    EXPECT_EQ(list.size(), n * 100u) << n;
    EXPECT_EQ(list.substr(list.size() - 4), U"xx\r\n") << n;

    listing.settings.cboWordOrder = 0;
    listing.ListWords();
    list = Box();
    EXPECT_EQ(list.size(), n * 100u - 2) << n;
    EXPECT_EQ(list.substr(list.size() - 2), U"xx") << n;
    EXPECT_EQ(list.substr(0, 6), U"p10 xx") << n;
  }
}

TEST_F(ListingTest, CommaListInTheFile) {
  ScratchDir scratch;
  fs::path out = scratch.path() / "out.txt";
  Count(kWines);
  listing.settings.source = ReportSource::kClipboard;
  listing.settings.outputFile.path = Utf8(out);
  listing.settings.cboDisplayFormat = 9;
  listing.ListWords();
  // In the file the tab that ends the phrase column stays, so the separator comes after it. The
  // window has no tabs.
  EXPECT_EQ(ReadBytes(out), "red wine\t, a glass of red\t, white wine\t");
  EXPECT_EQ(Box(), U"red wine, a glass of red, white wine");

  // Filtered: the last entry listed is refused, and no ", " is left behind.
  listing.settings.txbFilterWords = U"red";
  // The filter matches against the words given to NormalizeFilterWords, not against the text box,
  // so this call has to come before FilterResults.
  listing.filter.NormalizeFilterWords(U"red");
  listing.FilterResults();
  EXPECT_EQ(ReadBytes(out), "red wine\t, a glass of red\t");
}

TEST_F(ListingTest, FilteredListings) {
  ScratchDir scratch;
  Count(kWines);
  listing.settings.txbFilterWords = U"red wine";
  listing.filter.NormalizeFilterWords(U"red wine");
  listing.FilterResults();
  // Only red wine has both words. The 3 phrases and the longest of 14 characters still describe
  // the unfiltered count. The summary speaks of 4 to 6 words, the settings this test leaves alone,
  // although the phrases are shorter: the fixture fills the table directly, so the word limits do
  // not decide what is in it.
  EXPECT_EQ(Box(),
            U"There are 3 phrases with 4 to 6 words which occur at least twice.\r\n\r\n"
            U"Phrase filtering (all filter words) has been applied.\r\n"
            U"Filter words: red wine\r\n\r\n"
            U"     Rank      Freq  Phrase [longest has 14 characters]\r\n"
            U"        1         3  red wine\r\n");

  // Nothing passes: the message names the filter mode in alphabetical order.
  struct Case {
    int order;
    FilterMode mode;
    const char32_t* window;
    const char* file;
  };
  // In frequency order (0) the window gets a general message and the file just a line end; in
  // alphabetical order (1) both name the mode. Window and file have separate expected texts
  // because the wording for a subphrase is not the same in both.
  const Case kCases[] = {
      {0, FilterMode::kSubphrase, U"\r\nNo phrase containing filter word(s) found.", "\r\n"},
      {1, FilterMode::kAllWords, U"\r\nNo phrase containing all filter words found.",
       "\r\n\r\nNo phrase containing all filter words found.\r\n"},
      {1, FilterMode::kSameOrder, U"\r\nNo phrase containing all filter words in same order found.",
       "\r\n\r\nNo phrase containing all filter words in same order found.\r\n"},
      {1, FilterMode::kSubphrase, U"\r\nNo phrase containing all filter words as a subphrase found.",
       "\r\n\r\nNo phrase containing all filter words as subphrase found.\r\n"},
  };
  fs::path out = scratch.path() / "out.txt";
  listing.settings.txbFilterWords = U"wine red";
  listing.filter.NormalizeFilterWords(U"wine red");
  for (const Case& c : kCases) {
    listing.settings.cboWordOrder = c.order;
    listing.settings.filterMode = c.mode;
    listing.settings.outputFile.path = Utf8(out);
    listing.settings.cboDisplayFormat = 2;
    // "wine red" is refused by the two modes that look at the order of words, since the phrase is
    // red wine. With all words in any order it would pass, so that mode needs a word that no
    // phrase has.
    if (c.mode == FilterMode::kAllWords) listing.filter.NormalizeFilterWords(U"rose");
    else listing.filter.NormalizeFilterWords(U"wine red");
    listing.FilterResults();
    // Format 2 has only the rank and frequency columns. With no row listed, the message comes
    // directly after this header.
    EXPECT_TRUE(Box().ends_with(Text(U"    Rank      Freq\r\n") + c.window)) << EncodeUtf8(Box());
    std::string file = ReadBytes(out);
    EXPECT_TRUE(file.ends_with(std::string("    Rank\t    Freq") + c.file)) << file;
  }
}

TEST_F(ListingTest, FilteredListingsInTheFile) {
  ScratchDir scratch;
  fs::path out = scratch.path() / "out.txt";
  Count(kWines);
  listing.settings.source = ReportSource::kClipboard;
  listing.settings.outputFile.path = Utf8(out);
  listing.settings.txbFilterWords = U"red";
  listing.filter.NormalizeFilterWords(U"red");
  struct Case {
    int format;
    int order;
    const char* file;
  };
  // The rank is the place in the frequency order and stays with the phrase when the listing is
  // alphabetical, which is why rank 2 stands above rank 1 in the first case.
  const Case kCases[] = {
      {0, 1,
       "There are 3 phrases with 4 to 6 words which occur at least twice.\r\n\r\n"
       "Phrase filtering (all filter words) has been applied.\r\nFilter words: red\r\n\r\n"
       "    Rank\t    Freq\tPhrase\t [longest has 14 characters]\r\n"
       "       2\t       2\ta glass of red\t\r\n"
       "       1\t       3\tred wine\t\r\n"},
      {8, 0,
       "There are 3 phrases with 4 to 6 words which occur at least twice.\r\n\r\n"
       "Phrase filtering (all filter words) has been applied.\r\nFilter words: red\r\n\r\n"
       "Phrase\t [longest has 14 characters]\r\n"
       "red wine\t\r\n"
       "a glass of red\t\r\n"},
  };
  for (const Case& c : kCases) {
    listing.settings.cboDisplayFormat = c.format;
    listing.settings.cboWordOrder = c.order;
    // Both cases write to the same path, so the second also shows that the earlier contents are
    // replaced and not added to.
    listing.FilterResults();
    EXPECT_EQ(ReadBytes(out), c.file) << c.format;
  }
}

TEST_F(ListingTest, AFullWindowEndsAnAlphabeticalCommaList) {
  std::vector<Counted> many;
  std::vector<Text> texts;
  // A phrase of 20 characters and its separator take 22, so 4000 of them make 88,000 characters,
  // more than the box holds. All strings are stored before the next loop takes their pointers; a
  // vector still growing could move them and leave the pointers dangling.
  for (int k = 0; k < 4000; ++k) texts.push_back(U"phrase number " + IntegerText(100000 + k));
  for (const Text& t : texts) many.push_back({t.c_str(), 2});
  CountList(many);
  listing.settings.cboDisplayFormat = 9;
  listing.settings.cboWordOrder = 1;
  listing.ListWords();
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text, catalogue.Get(93) + U"  " + catalogue.Get(94));
  // The box holds the list up to its capacity, less the tail the report
  // of the full box cuts off.
  Text list;
  for (const Text& t : texts) list += t + U", ";
  EXPECT_EQ(Box(), list.substr(0, OutputBox::kBoxCapacity - 32) + U"\r\n\r\n" + catalogue.Get(93));
}

TEST_F(ListingTest, AnUnfilteredRelistDoesNotRepeatTheNothingFoundMessage) {
  Count(kWines);
  listing.settings.txbFilterWords = U"rose";
  listing.filter.NormalizeFilterWords(U"rose");
  listing.FilterResults();
  EXPECT_TRUE(Box().ends_with(U"\r\nNo phrase containing filter word(s) found."));
  // The display format changes: every phrase is listed, the box still
  // holds the filter words.
  listing.settings.cboDisplayFormat = 2;
  listing.Relist();
  // The row with rank 3 and frequency 2 is white wine, the last of the three phrases, so no
  // message comes after the list.
  EXPECT_TRUE(Box().ends_with(U"        3         2\r\n")) << EncodeUtf8(Box());
}

TEST_F(ListingTest, OverwriteQuestion) {
  ScratchDir scratch;
  fs::path out = scratch.Write("out.txt", "earlier");
  Count(kWines);
  listing.settings.outputFile.path = Utf8(out);
  listing.settings.chkWarnOnOverwrite = true;

  // OK keeps the path and overwrites the file.
  listing.ListWords();
  ASSERT_EQ(inputBox.asked.size(), 1u);
  EXPECT_EQ(inputBox.asked[0].title, U"The output file exists.");
  EXPECT_EQ(inputBox.asked[0].prompt,
            U"To overwrite the current output file click on 'OK'.\r\n"
            U"To write to a different file edit the filepath below.\r\n"
            U"To disable file output click on 'Cancel'.");
  EXPECT_EQ(inputBox.asked[0].proposed, Utf8(out));
  EXPECT_NE(ReadBytes(out), "earlier");
  EXPECT_TRUE(listing.blnOutputFileWritten);

  // Cancel ticks "Disable" and lists to the window only.
  scratch.Write("out.txt", "earlier");
  // One empty text is Cancel. Leaving the queue empty would accept the proposed path and overwrite
  // the file.
  inputBox.answers = {Text()};
  listing.ListWords();
  EXPECT_TRUE(listing.settings.outputFile.chkDisableOutputToFile);
  EXPECT_FALSE(listing.blnOutputFileWritten);
  EXPECT_EQ(ReadBytes(out), "earlier");
  EXPECT_TRUE(Box().ends_with(U"white wine\r\n"));

  // A path in a folder that does not exist.
  listing.settings.outputFile.chkDisableOutputToFile = false;
  inputBox.answers = {Utf8(scratch.path() / "missing" / "out.txt")};
  // The refused path ends as Cancel does, with the file output disabled and the listing in the
  // window, but with a message as well. This is the only message so far, so neither OK nor Cancel
  // gave one.
  listing.ListWords();
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].text, U"Folder does not exist.");
  EXPECT_EQ(frontEnd.messages[0].title, U"Error");
  EXPECT_TRUE(listing.settings.outputFile.chkDisableOutputToFile);
  EXPECT_EQ(ReadBytes(out), "earlier");
  EXPECT_TRUE(Box().ends_with(U"white wine\r\n"));

  // An edited path is taken and written.
  listing.settings.outputFile.chkDisableOutputToFile = false;
  fs::path other = scratch.path() / "other.txt";
  // The blanks around the typed path are trimmed before it is stored in the settings, so the
  // comparison below is with the bare path.
  inputBox.answers = {U"  " + Utf8(other) + U" "};
  listing.ListWords();
  EXPECT_EQ(listing.settings.outputFile.path, Utf8(other));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(ReadBytes(out), "earlier");
}

TEST_F(ListingTest, WriteErrorsEndTheListingAndKeepTheEarlierFile) {
  ScratchDir scratch;
  Count(kWines);

  // A folder that cannot take a file: the permission message.
  fs::path locked = scratch.path() / "locked";
  fs::create_directory(locked);
  // Without the write bit the owner can read and enter the folder but create nothing in it. These
  // bits do not bind the superuser, so only a real attempt to open a file shows whether the folder
  // refuses.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  fs::path blocked = locked / "out.txt";
  {
    std::ofstream probe(blocked);
    if (probe) blocked = "/sys/out.txt";  // the superuser writes anywhere else
  }
  listing.settings.outputFile.path = Utf8(blocked);
  listing.ListWords();
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].title, U"Permission denied");
  EXPECT_EQ(frontEnd.messages[0].text, U"Perhaps the output file\r\nis in use by another application.");
  EXPECT_EQ(frontEnd.messages[0].icon, MessageIcon::kInformation);
  // A file that cannot be opened ends the whole listing, and the box stays empty. That differs
  // from a path refused in the overwrite question, after which the phrases are still listed in the
  // window.
  EXPECT_EQ(Box(), U"");

  // Any other error goes to the common error report.
  listing.settings.outputFile.path = Utf8(scratch.path() / "missing" / "out.txt");
  // This path was not typed into the overwrite question, where a missing folder has its own
  // message. The folder is found missing when the file is opened, and the system's error 2, no
  // such file or directory, goes into the report.
  listing.ListWords();
  ASSERT_EQ(frontEnd.messages.size(), 2u);
  EXPECT_EQ(frontEnd.messages[1].text, U"At ListWords error #2.\r\nDescription: No such file or directory");
  EXPECT_EQ(frontEnd.messages[1].title, catalogue.Get(97));
  EXPECT_EQ(frontEnd.messages[1].icon, MessageIcon::kExclamation);
  EXPECT_EQ(Box(), U"");
  // Files cannot be removed from a folder without write permission on it, so the rights are
  // restored for a later clean-up of the scratch folder.
  fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(ListingTest, AFullWindowIsReported) {
  std::vector<Counted> many;
  std::vector<Text> texts;
  // A row takes 43 characters: 9 for the rank, 10 for the frequency, 2 blanks, 20 for the phrase
  // and 2 for the line end. 3000 rows make 129,000, more than the box holds.
  for (int k = 0; k < 3000; ++k) texts.push_back(U"phrase number " + IntegerText(100000 + k));
  for (const Text& t : texts) many.push_back({t.c_str(), 2});
  CountList(many);
  listing.ListWords();

  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].title, catalogue.Get(93));
  EXPECT_EQ(frontEnd.messages[0].text, catalogue.Get(93) + U"  " + catalogue.Get(94));
  EXPECT_LE(Box().size(), static_cast<size_t>(OutputBox::kBoxCapacity));
  EXPECT_TRUE(Box().ends_with(U"\r\n\r\n" + catalogue.Get(93)));
  EXPECT_TRUE(engine.output.blnOutputWindowFull);
  // The list is cut at a line end.
  Text beforeNote = Box().substr(0, Box().size() - 4 - catalogue.Get(93).size());
  // Two line ends and the note have been taken off, so the rest must finish with a whole phrase:
  // of its last 20 characters the first 14 are "phrase number " and the other six are the digits.
  // This check keeps the subtraction of 20 from wrapping round.
  ASSERT_GT(beforeNote.size(), 21u);
  EXPECT_EQ(beforeNote.substr(beforeNote.size() - 20, 14), U"phrase number ");

  // Without the window's limit the whole listing is kept.
  UnlimitedListingBox unlimited;
  // A second Listing uses the same finished count but has a summary of its own, so BuildSummary
  // has to run on it as well. The last phrase is number 100000 + 2999, and the message count stays
  // at 1 because nothing overflows this time.
  Listing whole(engine, catalogue, inputBox, &unlimited);
  whole.lngOutputLimit = INT64_MAX;
  whole.BuildSummary();
  whole.ListWords();
  EXPECT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_TRUE(unlimited.text().ends_with(U"  phrase number 102999\r\n"));
  EXPECT_GT(unlimited.text().size(), 100000u);
}

// Items of 15 characters with their ", ": the box's capacity ends right
// after one, and the list's last ", " is the one the box holds last.
TEST_F(ListingTest, AFullWindowEndingOnACommaListItem) {
  std::vector<Counted> many;
  std::vector<Text> texts;
  for (int k = 0; k < 5000; ++k) texts.push_back(U"phrase " + IntegerText(100000 + k));
  for (const Text& t : texts) many.push_back({t.c_str(), 2});
  CountList(many);
  listing.settings.cboDisplayFormat = 9;
  listing.settings.cboWordOrder = 1;
  listing.ListWords();
  Text list;
  for (const Text& t : texts) list += t + U", ";
  // "phrase 100000" has 13 characters and takes 15 with its separator, so a capacity divisible by
  // 15 ends right behind a separator. Those 2 characters come off before the 32 that the report
  // cuts away.
  ASSERT_EQ(OutputBox::kBoxCapacity % 15, 0);
  EXPECT_EQ(Box(), list.substr(0, OutputBox::kBoxCapacity - 2 - 32) + U"\r\n\r\n" + catalogue.Get(93));
}

// The listing itself stores the fractions in the table, so it has to go on through the entries
// that no longer fit into the box. Each phrase is in one file and the folder reports two scanned,
// which gives 1 / 2 = 0.5; the divisor is the folder's number, not the single name in the engine's
// file list.
TEST_F(ListingTest, AFullWindowStillStoresTheFileFractionOfEveryEntry) {
  std::vector<Counted> many;
  std::vector<Text> texts;
  for (int k = 0; k < 4000; ++k) texts.push_back(U"phrase number " + IntegerText(100000 + k));
  for (const Text& t : texts) many.push_back({t.c_str(), 2});
  engine.settings.chkSortByNumberOfFiles = true;
  CountList(many);
  listing.settings.source = ReportSource::kFolder;
  listing.folder = {2, 1};
  listing.settings.cboDisplayFormat = 10;
  listing.ListWords();
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].title, catalogue.Get(93));
  for (const Text& t : texts) EXPECT_FLOAT_EQ(engine.table.FileFraction(engine.table.Find(t)), 0.5f) << EncodeUtf8(t);
}

TEST_F(ListingTest, StopRequests) {
  ScratchDir scratch;
  fs::path out = scratch.path() / "out.txt";
  Count(kWines);
  // The stop is set relative to the yields made so far. One more yield lets one row into the
  // window; the two further down let two rows into the file.
  frontEnd.stopAfterYields = frontEnd.yields + 1;
  listing.ListWords();
  EXPECT_TRUE(Box().ends_with(U"        1         3  red wine\r\n\r\nListing stopped.\r\n")) << EncodeUtf8(Box());

  // The first stop leaves its mark in the engine and in the front end. Both are cleared so that
  // the second listing does not begin with a stop pending.
  engine.state.blnStop = false;
  frontEnd.stopRequested = false;
  frontEnd.stopAfterYields = frontEnd.yields + 2;
  listing.settings.outputFile.path = Utf8(out);
  listing.ListWords();
  // The file is written before the window. When it is stopped, the window gets this notice in
  // place of a list, and the rows already written stay in the file.
  EXPECT_EQ(Box(), U"\r\nOutput to file was terminated.");
  EXPECT_TRUE(ReadBytes(out).ends_with("a glass of red\t\r\n"));
}

TEST_F(ListingTest, NothingToList) {
  engine.settings.chkIgnoreShortWords = true;
  engine.settings.intShortWordSize = 3;
  Count({{U"once only", 1}});
  // Count ends with BuildSummary, which puts the summary into the window before anything is
  // listed. ListWords then replaces it with its own text, which gives the 3 characters of the
  // short-word setting.
  EXPECT_EQ(Box(), U"There are no phrases with 4 to 6 words which occur at least twice.\r\n\r\n");
  listing.ListWords();
  EXPECT_EQ(Box(), U"No phrases with at least 3 characters\r\nsatisfying the specified conditions were found.");
}

TEST_F(ListingTest, AFolderFormatIsRefusedForOtherSources) {
  Count(kWines);
  listing.ListWords();
  // Box returns a reference to the live text, so a copy is needed to show that the refused
  // relisting left the window alone.
  const Text before = Box();
  listing.settings.source = ReportSource::kSingleFile;
  listing.settings.cboDisplayFormat = 11;
  listing.Relist();
  ASSERT_EQ(frontEnd.messages.size(), 1u);
  EXPECT_EQ(frontEnd.messages[0].title, U"Unavailable display format");
  EXPECT_EQ(frontEnd.messages[0].text, U"The display format '" + catalogue.Get(63) +
                                           U"' is available\r\nonly when the source of the text is a folder.");
  // The format is back at 0, that of the listing still in the window, so the setting and the text
  // shown agree.
  EXPECT_EQ(listing.settings.cboDisplayFormat, 0);
  EXPECT_EQ(Box(), before);
}

TEST_F(ListingTest, UntickingDisableOffersToWriteTheFile) {
  ScratchDir scratch;
  Count(kWines);
  listing.settings.outputFile.path = Utf8(scratch.path() / "out.txt");
  listing.settings.outputFile.chkDisableOutputToFile = true;
  frontEnd.Script({Answer::kYes});
  // false is the new state of the tick box. The scripted Yes answers the question about relisting,
  // and that relisting writes the file.
  listing.DisableOutputToFileClicked(false);
  ASSERT_EQ(frontEnd.questions.size(), 1u);
  EXPECT_EQ(frontEnd.questions[0].text, U"Relist words (so as to write to file)?");
  EXPECT_EQ(frontEnd.questions[0].title, U"Relist?");
  EXPECT_TRUE(fs::exists(scratch.path() / "out.txt"));
}

// The command line prints the older part of a long listing while it goes
// on: what it prints and what the box keeps must be the whole listing, in
// every layout and order, the comma list's end included, with no line
// break cut between its two characters. Built in chunks, the lines may also
// be encoded where they are made and printed as they come, but for the last
// chunk's, and for a comma list's.
TEST_F(ListingTest, AListingPrintedAsItGrowsIsTheWholeListing) {
  std::vector<Counted> many;
  std::vector<Text> texts;
  for (int k = 0; k < 3000; ++k) texts.push_back(U"phrase " + IntegerText(100000 + k));
  // The frequencies run from 2 to 8, so the frequency order mixes the phrases and differs from the
  // alphabetical one.
  for (size_t k = 0; k < texts.size(); ++k) many.push_back({texts[k].c_str(), 2 + static_cast<int>(k % 7)});
  CountList(many);
  for (int format : {0, 1, 9}) {
    for (int order : {0, 1}) {
      UnlimitedListingBox whole;
      Listing all(engine, catalogue, inputBox, &whole);
      all.lngOutputLimit = INT64_MAX;
      all.settings.cboDisplayFormat = format;
      all.settings.cboWordOrder = order;
      all.BuildSummary();
      all.ListWords();

      for (bool encodedWhereMade : {false, true}) {
        SCOPED_TRACE("format " + std::to_string(format) + ", order " + std::to_string(order) +
                     (encodedWhereMade ? ", encoded where made" : ""));
        UnlimitedListingBox printing;
        std::string printed;
        bool cutLineBreak = false;
        size_t writtenEncoded = 0;
        // Text can leave the box in two ways: as characters through this callback, or as bytes
        // through the one given to PrintEncodedText below. Both append to printed, so the final
        // comparison also fails if pieces arrive in the wrong order. A piece that ends in a
        // carriage return means that a line break was split.
        printing.PrintOlderText(
            [&](TextView text) {
              printed += EncodeUtf8(text);
              cutLineBreak = cutLineBreak || text.back() == U'\r';
            },
            1000, 50);
        Listing streamed(engine, catalogue, inputBox, &printing);
        if (encodedWhereMade) {
          printing.PrintEncodedText([](TextView text) { return EncodeUtf8(text); },
                                    [&](std::string_view bytes) {
                                      printed += bytes;
                                      ++writtenEncoded;
                                    });
          // Seven lines a chunk makes this listing build its lines in chunks, and it is then that
          // lines can be encoded where they are made.
          streamed.linesPerChunk = 7;
        }
        streamed.lngOutputLimit = INT64_MAX;
        streamed.settings = all.settings;
        streamed.BuildSummary();
        streamed.ListWords();
        EXPECT_TRUE(printing.printedAny());
        EXPECT_FALSE(cutLineBreak);
        EXPECT_LT(printing.text().size(), 2000u);
        // The printed part and the part still in the box must join without a gap or an overlap.
        EXPECT_EQ(printed + EncodeUtf8(printing.text()), EncodeUtf8(whole.text()));
        // The text would also match if the encoder had never been used, so this makes sure that
        // formats 0 and 1 did write bytes that way and the comma list did not.
        EXPECT_EQ(writtenEncoded > 0, encodedWhereMade && format != kCommaListFormat);
      }
    }
  }
}

// A long listing builds its lines in chunks on all cores. Cut into chunks
// of one, two or seven entries it must give exactly the listing built line
// by line: in the file and in a box without a limit, in every format and
// order, with the file fractions the files column stores.
TEST_F(ListingTest, ChunkedListingsEqualTheListingBuiltLineByLine) {
  ScratchDir scratch;
  engine.settings.intMinNumWordsInPhrase = 2;
  engine.settings.intMaxNumWordsInPhrase = 4;
  std::vector<Text> texts;
  // Multiples of 5 get the character U+0151, then 7, 14 and 21 get the surrounding blanks, and the
  // others are plain.
  for (int k = 0; k < 23; ++k) {
    // Phrases that the code page lacks a character of, and phrases with
    // blanks around them, among the others.
    Text t = k % 5 == 0 ? U"\u0151r " + IntegerText(k) : k % 7 == 0 ? U" side " + IntegerText(k) + U" " : U"phrase " + IntegerText(k);
    texts.push_back(t);
  }
  std::vector<Counted> counted;
  // Phrase k is in 1 + k % 4 files, with 1 + (k + f) % 3 occurrences in file f. For k = 6 that is
  // 2, 3 and 1, together 6 in three files. For k = 8 it is a single occurrence, under the minimum
  // frequency, so not every phrase counted is listed.
  for (size_t k = 0; k < texts.size(); ++k)
    for (int32_t f = 1; f <= 1 + static_cast<int32_t>(k % 4); ++f)
      counted.push_back({texts[k].c_str(), 1 + static_cast<int>((k + f) % 3), f});
  CountList(counted);
  const int32_t size = engine.table.size();
  // At least 15 entries, so that even chunks of seven can cut the table into three or more.
  ASSERT_GT(size, 14);

  struct Listed {
    std::string file;
    Text box;
    std::vector<float> fractions;
  };
  // Makes one listing with the given layout and chunk size and returns its three results together:
  // the file's bytes, the box's text and the fractions left in the table.
  auto list = [&](int format, int order, bool relative, int32_t linesPerChunk) {
    // The table is shared by all runs and keeps the fractions of the one before. Setting them to
    // zero first ensures that the values read back were stored by this run.
    for (int32_t i = 1; i <= size; ++i) engine.table.SetFileFraction(i, 0.0f);
    UnlimitedListingBox box;
    Listing chunked(engine, catalogue, inputBox, &box);
    chunked.lngOutputLimit = INT64_MAX;
    chunked.linesPerChunk = linesPerChunk;
    // With a folder as the source, the loop over the formats can include those that are refused
    // for other sources.
    chunked.settings.source = ReportSource::kFolder;
    chunked.settings.txbFolder = U"/home/user/corpus";
    chunked.folder = {4, 1};
    chunked.settings.cboDisplayFormat = format;
    chunked.settings.cboWordOrder = order;
    chunked.settings.chkDisplayRelativeFrequency = relative;
    const fs::path out = scratch.path() / ("out" + std::to_string(linesPerChunk) + ".txt");
    chunked.settings.outputFile.path = Utf8(out);
    chunked.BuildSummary();
    chunked.ListWords();
    Listed listed{ReadBytes(out), box.text(), {}};
    for (int32_t i = 1; i <= size; ++i) listed.fractions.push_back(engine.table.FileFraction(i));
    return listed;
  };
  for (bool byFiles : {false, true}) {
    engine.settings.chkSortByNumberOfFiles = byFiles;
    engine.BuildFrequencyChain();
    for (int format = 0; format < kDisplayFormatCount; ++format) {
      for (int order : {0, 1}) {
        for (bool relative : {false, true}) {
          SCOPED_TRACE("format " + std::to_string(format) + ", order " + std::to_string(order) +
                       (relative ? ", relative" : "") + (byFiles ? ", by files" : ""));
          // INT32_MAX lines a chunk is far more than the table has, so this listing is not cut and
          // is the one the others are measured by.
          const Listed whole = list(format, order, relative, INT32_MAX);
          // Listings that failed alike would have equal, empty files, so the comparison means
          // something only if this one has contents.
          ASSERT_FALSE(whole.file.empty());
          for (int32_t perChunk : {1, 2, 7}) {
            const Listed chunked = list(format, order, relative, perChunk);
            EXPECT_EQ(chunked.file, whole.file) << perChunk;
            EXPECT_EQ(EncodeUtf8(chunked.box), EncodeUtf8(whole.box)) << perChunk;
            EXPECT_EQ(chunked.fractions, whole.fractions) << perChunk;
          }
        }
      }
    }
  }
  // A refused format or a failed write would have left a message here.
  EXPECT_TRUE(frontEnd.messages.empty());
}

}  // namespace
}  // namespace quenlark
