/*
 * Runs the single-file count on small files written to a scratch folder and checks the returned
 * code, the counted phrases, the status labels and the messages. A CountFixture holds the engine,
 * the sources and a scripted front end, so each test sets boxes or settings first, counts, and
 * then reads the recorded captions, questions and messages. Some tests call DoItFromFile directly,
 * while others go through the fixture's CountFile. The .docx tests share a fixture class that
 * redirects temporary files and checks afterwards that none remain. The expected phrases are two
 * words long and written in lower case.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "count_fixture.h"
#include "docx_fixture.h"
#include "engine/count_driver.h"

namespace quenlark {
namespace {
namespace fs = std::filesystem;
using Phrases = std::map<std::string, int>;

// Refusing a name and telling the user are separate steps here: DoItFromFile returns a code and
// leaves the message list empty, and ReportInputFileProblem then turns that code into one message.
// The cases run from a blank name, through a path with nothing or no regular file behind it, to a
// clash with the output file. The last case is accepted, since a name differing in case counts as
// another file.
TEST(DoItFromFile, RefusesUnusableNames) {
  testing::ScratchDir dir;
  fs::path text = dir.Write("a.txt", "alpha beta");
  fs::path empty = dir.Write("empty.txt", "");
  struct Case {
    Text input;
    Text output;
    std::int16_t code;
    // Null means that the case checks the returned code and the state, but no message.
    const char32_t* message;
    const char32_t* title;
  };
  const Case kCases[] = {
      {U"   ", U"", kFileEmpty, U"Input file not specified.", U"Error"},
      {PathToText(dir.path()) + U"/", U"", kFileInvalidName, U"Invalid input file specification.", U"Invalid input"},
      {PathToText(dir.path() / "missing.txt"), U"", kFileNotFound, U"Input file does not exist.", U"File not found"},
      // Something other than a file is there: only its status is read.
      {PathToText(dir.path()), U"", kFileNotRegular, nullptr, nullptr},
      {U"/dev/null", U"", kFileNotRegular, U"Not a regular file: /dev/null", U"Invalid input"},
      {PathToText(empty), U"", kFileEmpty, U"Input file is zero-length.", U"Error"},
      {PathToText(text), PathToText(text), kFileIsOutputFile,
       U"The output file cannot be the same as the input file.", U"Error"},
      // The same file by another path; a name that differs in case is another file.
      {PathToText(text), PathToText(dir.path()) + U"/../" + PathToText(dir.path().filename()) + U"/a.txt",
       kFileIsOutputFile, nullptr, nullptr},
      {PathToText(text), PathToText(dir.path() / "A.TXT"), kFileDone, nullptr, nullptr},
  };
  for (const Case& c : kCases) {
    testing::CountFixture count;
    count.sources.boxes.source = SourceKind::kFile;
    count.sources.boxes.inputFile = c.input;
    count.sources.boxes.outputFile = c.output;
    std::int16_t code = count.sources.DoItFromFile();
    EXPECT_EQ(code, c.code) << EncodeUtf8(c.input);
    EXPECT_TRUE(count.frontEnd.messages.empty());
    // Of these cases, just the clash between input and output raises the stop flag; the other
    // refusals leave it down.
    EXPECT_EQ(count.engine.state.blnStop, c.code == kFileIsOutputFile);
    EXPECT_FALSE(count.sources.walk.blnScanningFiles);
    if (!c.message) continue;
    count.sources.ReportInputFileProblem(code);
    ASSERT_EQ(count.frontEnd.messages.size(), 1u);
    EXPECT_EQ(count.frontEnd.messages[0].text, c.message);
    EXPECT_EQ(count.frontEnd.messages[0].title, c.title);
    EXPECT_EQ(count.frontEnd.messages[0].icon, MessageIcon::kExclamation);
  }
}

// The same file is counted twice, first as a single file, where one message explains the refusal,
// and then as part of a folder count, where nothing is shown and the result is kFileDone.
TEST(DoItFromFile, NotATextFile) {
  testing::ScratchDir dir;
  std::string bytes(1000, 'a');
  // Puts 37 bytes of value 3 at indices 100, 120 and so on up to 820. The message counts positions
  // from one, hence 101, and 37 of 1000 bytes gives the 3.70% it states.
  for (int i = 0; i < 37; ++i) bytes[100 + i * 20] = 3;
  fs::path binary = dir.Write("data.txt", bytes);

  testing::CountFixture count;
  EXPECT_EQ(count.CountFile(binary), kFileNotText);
  ASSERT_EQ(count.frontEnd.messages.size(), 1u);
  EXPECT_EQ(count.frontEnd.messages[0].title, U"Not a text file");
  EXPECT_EQ(count.frontEnd.messages[0].icon, MessageIcon::kInformation);
  EXPECT_EQ(count.frontEnd.messages[0].text,
            PathToText(binary) +
                U" is not a text file.\r\n\r\nThis file contains a byte 3 at position 101, indicating that it "
                U"does not consist solely of text.  The percentage of such anomalous bytes in the first 16384 "
                U"bytes is 3.70%.\r\n\r\nYou could try reading it using its associated application, then "
                U"copying the text and pasting it into the textbox (then copy it to the clipboard and select "
                U"'Clipboard' as the source).");
  EXPECT_FALSE(count.sources.walk.blnScanningFiles);

  // A folder count passes it over without a word.
  testing::CountFixture folder;
  folder.sources.boxes.source = SourceKind::kFolder;
  folder.sources.boxes.inputFile = PathToText(binary);
  // Raised beforehand to show that DoItFromFile lowers the stop flag itself, so a skipped file
  // does not end the folder count.
  folder.engine.state.blnStop = true;
  EXPECT_EQ(folder.sources.DoItFromFile(), kFileDone);
  EXPECT_FALSE(folder.engine.state.blnStop);
  EXPECT_TRUE(folder.frontEnd.messages.empty());
  // A file passed over is not added to the number of files done.
  EXPECT_EQ(folder.sources.walk.lngNumFilesDone, 0);
}

// A file just over kLargeInputFileSize makes the count ask one question first. Cancel ends it with
// nothing counted, No counts straight away, and Yes calls the output file chooser once and then
// counts.
TEST(DoItFromFile, LargeInputQuestion) {
  testing::ScratchDir dir;
  std::string text;
  while (text.size() <= static_cast<size_t>(kLargeInputFileSize)) text += "alpha beta gamma\r\n";
  fs::path large = dir.Write("large.txt", text);
  for (Answer answer : {Answer::kCancel, Answer::kNo, Answer::kYes}) {
    testing::CountFixture count;
    int chosen = 0;
    count.sources.window.chooseOutputFile = [&] { ++chosen; };
    count.frontEnd.Script({answer});
    std::int16_t code = count.CountFile(large);
    ASSERT_EQ(count.frontEnd.questions.size(), 1u);
    EXPECT_EQ(count.frontEnd.questions[0].title, U"Large input file");
    EXPECT_EQ(count.frontEnd.questions[0].text,
              U"The input file is quite large.  It is advisable to specify an output file before continuing, in "
              U"case the text window will not hold the result. Do you wish to specify an output file?");
    EXPECT_EQ(code, answer == Answer::kCancel ? kFileCancelled : kFileDone);
    EXPECT_EQ(chosen, answer == Answer::kYes ? 1 : 0);
    // Each line is 18 bytes long, so size / 18 is the number of lines. "gamma alpha" arises where
    // one line meets the next, which happens once less than there are lines; three lines would
    // give two. After a cancel the phrase is absent and the lookup gives 0.
    EXPECT_EQ(count.Phrases()["gamma alpha"], answer == Answer::kCancel ? 0 : static_cast<int>(text.size() / 18) - 1);
  }
}

// Each case fixes how a file's bytes become lines and words, and which caption the
// kNumWordsExcluded label then holds. The accented case uses single bytes that are not valid
// UTF-8, such as C9 for É, and still expects its phrases in lower-case UTF-8.
TEST(DoItFromFile, LineEndsEncodingsAndLabels) {
  struct Case {
    const char* name;
    std::string bytes;
    bool endOfLine;  // "A phrase must not go beyond: end of line"
    Phrases phrases;
    const char32_t* lineEndLabel;
  };
  const Case kCases[] = {
      {"lf.txt", "one two\nthree four\n", true, {{"one two", 1}, {"three four", 1}}, U"This is a Unix-type file."},
      {"cr.txt", "one two\rthree four\r", true, {{"one two", 1}, {"three four", 1}},
       U"This is a Macintosh-type file."},
      // A lone LF in a CR LF file stays inside its line, so the phrase goes on.
      {"crlf.txt", "one two\nthree four\r\n", true, {{"one two", 1}, {"two three", 1}, {"three four", 1}}, U""},
      // Blank lines and lines of blanks and controls are never scanned.
      {"blank.txt", "one two\r\n \t \r\n\r\nthree\r\n", false, {{"one two", 1}, {"two three", 1}}, U""},
      {"caps.txt", "One TWO\r\n", false, {{"one two", 1}}, U""},
      // Capitals lowered in runs of ASCII and one by one after an accented one.
      {"accents.txt", "ABCDEFGH \xC9T\xC9 ABCDEFGH \xC0 \x8A\r\n", false,
       {{"abcdefgh \xC3\xA9t\xC3\xA9", 1}, {"\xC3\xA9t\xC3\xA9 abcdefgh", 1}, {"abcdefgh \xC3\xA0", 1},
        {"\xC3\xA0 \xC5\xA1", 1}},
       U""},
      {"utf8.txt", "caf\xC3\xA9 \xE2\x80\x9Cnoir\xE2\x80\x9D\n", true, {{"café noir", 1}},
       U"This is a UTF-8 text file."},
  };
  testing::ScratchDir dir;
  for (const Case& c : kCases) {
    testing::CountFixture count;
    count.engine.settings.chkTerminatePhraseAtEndOfLine = c.endOfLine;
    // The UTF-8 case has an opening quotation mark between its two words, and the expected phrase
    // runs across it.
    count.engine.settings.chkTerminatePhraseAtDoubleQuote = false;
    EXPECT_EQ(count.CountFile(dir.Write(c.name, c.bytes)), kFileDone) << c.name;
    EXPECT_EQ(count.Phrases(), c.phrases) << c.name;
    EXPECT_EQ(count.engine.labels.Get(StatusLabel::kNumWordsExcluded).caption, c.lineEndLabel) << c.name;
  }
}

// While a file that starts with a UTF-8 byte order mark is read, chkOnly7bitASCII must be off, and
// afterwards it must hold the user's value again. The plain file counted next with the same
// fixture shows that the setting is left alone there.
TEST(DoItFromFile, AUtf8FileIsReadWithEveryCharacterAllowed) {
  testing::ScratchDir dir;
  fs::path utf8 = dir.Write("u.txt", "\xEF\xBB\xBFna\xC3\xAFve caf\xC3\xA9 ol\xC3\xA9\r\n");
  fs::path plain = dir.Write("p.txt", "naive cafe ole\r\n");
  for (bool ticked : {true, false}) {
    testing::CountFixture count;
    count.engine.settings.chkOnly7bitASCII = ticked;
    std::vector<bool> during;
    // The override is gone once the count returns, so the setting is sampled from inside the
    // count, at each yield.
    count.frontEnd.onYield = [&] { during.push_back(count.engine.settings.chkOnly7bitASCII); };
    EXPECT_EQ(count.CountFile(utf8), kFileDone);
    ASSERT_FALSE(during.empty());
    EXPECT_FALSE(during[0]);
    EXPECT_EQ(count.engine.settings.chkOnly7bitASCII, ticked);
    EXPECT_EQ(count.Phrases()["café olé"], 1);
    EXPECT_EQ(count.frontEnd.Captions(StatusLabel::kTotalNumOccurrences).front(), U"This is a UTF8 file.");

    // Drops the samples of the first file, so that during[0] below belongs to the plain one.
    during.clear();
    EXPECT_EQ(count.CountFile(plain), kFileDone);
    EXPECT_EQ(during[0], ticked);
  }
}

// The file name's extension decides what is skipped. Words on both sides of skipped markup or
// comments still join into a phrase: in page.html "tea end" spans a script and a comment. In
// notes.txt the tag letters count as words, so b, kept, b, kept gives "b kept" twice and "kept b"
// once.
TEST(DoItFromFile, MarkupAndCommentsOfEachFileKind) {
  struct Case {
    const char* name;
    std::string bytes;
    Phrases phrases;
  };
  const Case kCases[] = {
      {"page.html",
       "<!DOCTYPE html>\n<html><head>\n<meta charset=\"UTF-8\">\n<title>head words</title>\n</head>\n"
       "<body><p>caf\xC3\xA9 &amp; tea</p><script>var hidden = words;</script>\n"
       "<!-- no comment -->end here</body></html>\n",
       {{"café tea", 1}, {"tea end", 1}, {"end here", 1}}},
      // The charset is declared too late for the classification; the head skip sees it.
      {"late.htm",
       "<!DOCTYPE HTML>\r\n<head>\r\n<link>\r\n<link>\r\n<link>\r\n<link>\r\n<link>\r\n<link>\r\n<link>\r\n<link>\r\n"
       "<link>\r\n<link>\r\n"
           "<meta charset=utf-8><title>head</title></head><body>caf\xC3\xA9 ol\xC3\xA9\r\n",
       {{"café olé", 1}}},
      {"page.xml", "<?xml version=\"1.0\"?>\r\n<!-- skip this -->\r\n<a b=\"attr\">left right</a>\r\n",
       {{"left right", 1}}},
      {"page.php", "<p class=\"x\">shown text <b>bold</b>\n// not this\n/* nor this */ last\n",
       {{"shown text", 1}, {"text bold", 1}, {"bold last", 1}}},
      {"prog.c", "/* block\r\n comment */ int main // line comment\r\nreturn zero\r\n",
       {{"int main", 1}, {"main return", 1}, {"return zero", 1}}},
      {"notes.txt", "<b>kept</b> // kept\r\n", {{"b kept", 2}, {"kept b", 1}}},  // no kind: nothing skipped
  };
  testing::ScratchDir dir;
  for (const Case& c : kCases) {
    testing::CountFixture count;
    EXPECT_EQ(count.CountFile(dir.Write(c.name, c.bytes)), kFileDone) << c.name;
    EXPECT_EQ(count.Phrases(), c.phrases) << c.name;
  }
}

TEST(DoItFromFile, ProgressBarOfALongFile) {
  testing::ScratchDir dir;
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "alpha beta gamma\r\n";
  testing::CountFixture count;
  EXPECT_EQ(count.CountFile(dir.Write("long.txt", text)), kFileDone);
  std::vector<Text> bars = count.frontEnd.Captions(StatusLabel::kTotalNumOccurrences);
  // Guards front() and back() below against an empty list, and demands at least one step between
  // the first and the last bar.
  ASSERT_GE(bars.size(), 3u);
  EXPECT_EQ(bars.front(), EmptyProgressBarText());
  EXPECT_EQ(bars.back(), U"[" + Text(39, U'-') + U">]");
  // Each line counts its length and two; half the lines make half the bar.
  EXPECT_NE(std::find(bars.begin(), bars.end(), U"[" + Text(19, U'-') + U">" + Text(20, U' ') + U"]"), bars.end());
  EXPECT_EQ(count.engine.labels.Get(StatusLabel::kFilesize).caption, U"Filesize: 17.58 Kb");
  EXPECT_EQ(count.frontEnd.Label(StatusLabel::kTotalNumOccurrences).fontName, "Courier New");

  // A short file shows no bar.
  testing::CountFixture small;
  EXPECT_EQ(small.CountFile(dir.Write("short.txt", "alpha beta\r\n")), kFileDone);
  for (const Text& caption : small.frontEnd.Captions(StatusLabel::kTotalNumOccurrences)) EXPECT_EQ(caption, U"");
}

// A stop in mid-file is not an error: the code is still kFileDone, the phrases counted so far stay
// in the table, and blnStop remains set for the caller to see.
TEST(DoItFromFile, AStopEndsTheFileBetweenLines) {
  testing::ScratchDir dir;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "alpha beta\r\n";
  testing::CountFixture count;
  count.frontEnd.stopAfterYields = 10;
  EXPECT_EQ(count.CountFile(dir.Write("a.txt", text)), kFileDone);
  EXPECT_TRUE(count.engine.state.blnStop);
  // Each line holds the phrase once, so 100 would mean that the whole file was read. The two
  // bounds leave open how many lines pass between yields.
  EXPECT_LT(count.Phrases()["alpha beta"], 100);
  EXPECT_GT(count.Phrases()["alpha beta"], 0);
}

// Points TMPDIR at an empty folder inside the scratch directory, so that whatever a .docx count
// leaves behind can be seen there.
class DocxCount : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_.path() / "tmp");
    setenv("TMPDIR", (dir_.path() / "tmp").c_str(), 1);
  }
  void TearDown() override {
    // Runs before dir_ is destroyed, so the folder still exists; is_empty would throw on a missing
    // path.
    EXPECT_TRUE(fs::is_empty(dir_.path() / "tmp"));  // no temporary folder is left behind
    unsetenv("TMPDIR");
  }
  testing::ScratchDir dir_;
};

// Words split over several runs must be joined again, while a paragraph end separates words
// without ending the phrase, as "world next" shows.
TEST_F(DocxCount, ADocumentIsCountedFromItsTextRuns) {
  fs::path doc = testing::WriteDocx(dir_.path() / "Report.docx",
                                    testing::DocumentXml({{"Hel", "lo wor", "ld."}, {"Next para"}}));
  testing::CountFixture count;
  count.sources.boxes.extractTextFromDocx = true;
  EXPECT_EQ(count.CountFile(doc), kFileDone);
  EXPECT_EQ(count.Phrases(), (Phrases{{"hello world", 1}, {"world next", 1}, {"next para", 1}}));
  // "Hello world." is 12 bytes, its trailing blank and CR LF make 15, and "Next para" with its
  // blank adds 10, giving 25.
  EXPECT_EQ(count.engine.labels.Get(StatusLabel::kXmlSize).caption, U"Text: 25 bytes");
  // The copy is looked for in extracted_text beside the document, under the document's name in
  // lower case.
  std::ifstream copy(dir_.path() / "extracted_text" / "report.txt", std::ios::binary);
  std::string copied((std::istreambuf_iterator<char>(copy)), std::istreambuf_iterator<char>());
  EXPECT_EQ(copied, "Hello world. \r\nNext para ");
}

// A document that fails must leave nothing half done: one message, an empty output box and an
// empty phrase table.
TEST_F(DocxCount, DocumentsThatCannotBeCounted) {
  fs::path noPart = dir_.path() / "empty.docx";
  testing::WriteZip(noPart, {{"word/styles.xml", "<x/>"}});
  // The two tags add 11 bytes to kDocxSizeLimit letters, so the part is just over the limit. The
  // repeated letter compresses to very little, so the limit concerns the unpacked size and not
  // that of the archive.
  fs::path tooBig = testing::WriteDocx(dir_.path() / "huge.docx", "<w:t>" + std::string(kDocxSizeLimit, 'a') + "</w:t>");
  struct Case {
    fs::path path;
    const char32_t* title;
    Text message;
  };
  const Case kCases[] = {
      {noPart, U"Error",
       PathToText(noPart) + U"\r\ncannot be read as a .docx document: it has no document part (word/document.xml)."},
      {tooBig, U"File too big",
       PathToText(tooBig) + U"\r\nis too large (more than 20 Mb) to be scanned directly.\r\n\r\nYou might be able "
                            U"to save it as a text file\r\nand apply this program to that file."},
  };
  for (const Case& c : kCases) {
    testing::CountFixture count;
    // Gives the output box some text first, so that the check below proves the failure clears it.
    count.engine.output.OutputToTxb(U"Now counting");
    EXPECT_EQ(count.CountFile(c.path), kFileDocxFailed);
    ASSERT_EQ(count.frontEnd.messages.size(), 1u);
    EXPECT_EQ(count.frontEnd.messages[0].title, c.title);
    EXPECT_EQ(count.frontEnd.messages[0].text, c.message);
    EXPECT_TRUE(count.engine.output.empty());
    EXPECT_EQ(count.engine.table.size(), 0);
  }

  // A text file named .docx is read as text.
  testing::CountFixture count;
  EXPECT_EQ(count.CountFile(dir_.Write("plain.docx", "alpha beta\r\n")), kFileDone);
  EXPECT_EQ(count.Phrases(), (Phrases{{"alpha beta", 1}}));
}

}  // namespace
}  // namespace quenlark
