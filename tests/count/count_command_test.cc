// The count command from the settings to the report: its checks and
// questions before a count, the sources it dispatches to, and what it leaves
// in the output box and the output file.
#include "count/count_command.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "base/program_folder.h"
#include "support/scripted_front_end.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {

using testing::ScratchDir;
using testing::ScriptedFrontEnd;

// Hands out the queued answers one per question and falls back to the proposed text once the queue
// is empty, so a test that does not care about the question needs no script.
class ScriptedInputBox : public InputBox {
 public:
  // nullopt: take the proposed text (OK); "": Cancel.
  std::deque<std::optional<Text>> answers;
  int asked = 0;
  Text AskForText(const Text& prompt, const Text& title, const Text& proposed) override {
    ++asked;
    if (answers.empty()) return proposed;
    std::optional<Text> answer = answers.front();
    answers.pop_front();
    // Cancel is an empty Text held in the optional, which still tests as true, so it is returned
    // as "" and not replaced by the proposed text.
    return answer ? *answer : proposed;
  }
};

// Binary mode keeps "\r\n" as it is on disk. A file that cannot be opened reads as "", so a check
// that some text is absent proves little unless another text was found first.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Loads the real message catalogue, then builds the session from it, in that order. If the loading
// fails, ASSERT_TRUE leaves SetUp with session_ still null, and the framework skips the test body
// that would use it.
class CountCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Text failure;
    ASSERT_TRUE(LoadProgramText(catalogue_, testing::DataDir(), failure));
    session_ = std::make_unique<CountSession>(frontEnd_, catalogue_, inputBox_, testing::DataDir());
    model_ = StartUpSettings();
    model_.count.intMinNumWordsInPhrase = 2;
    model_.count.intMaxNumWordsInPhrase = 3;
  }

  // Runs the command with model_ as the test has left it. The session lives through the whole
  // test, so a second call meets the box and engine state that the first one left behind.
  CountOutcome Count(const Text& clipboard = Text()) { return RunCountCommand(*session_, model_, clipboard); }
  const Text& Box() { return session_->engine.output.text(); }
  std::vector<Text> QuestionTitles() const {
    std::vector<Text> titles;
    for (const auto& q : frontEnd_.questions) titles.push_back(q.title);
    return titles;
  }

  // Members are destroyed from the last to the first, so session_ must stay below the front end,
  // catalogue and input box that are passed to it.
  ScratchDir dir_;
  MessageCatalogue catalogue_;
  ScriptedFrontEnd frontEnd_;
  ScriptedInputBox inputBox_;
  std::unique_ptr<CountSession> session_;
  SettingsModel model_;
};

TEST_F(CountCommandTest, CountsTheClipboardToTheListing) {
  model_.source = TextSource::kClipboard;
  EXPECT_EQ(Count(U"one two three. one two three. four five"), CountOutcome::kCompleted);
  EXPECT_NE(Box().find(U"one two three"), Text::npos) << EncodeUtf8(Box());
  EXPECT_TRUE(session_->engine.state.blnWordsGot);
  EXPECT_TRUE(frontEnd_.messages.empty());
}

TEST_F(CountCommandTest, RefusesAPhraseLengthRangeTheWrongWayRound) {
  model_.source = TextSource::kClipboard;
  // Replaces both limits from SetUp, giving a range of 5 to 3. Besides the message, lngNumWords
  // must stay 0, which shows that no phrase was counted.
  model_.count.intMinNumWordsInPhrase = 5;
  model_.count.intMaxNumWordsInPhrase = 3;
  EXPECT_EQ(Count(U"some text"), CountOutcome::kRefused);
  ASSERT_EQ(frontEnd_.messages.size(), 1u);
  EXPECT_EQ(frontEnd_.messages[0].text,
            U"The maximum number of words in each phrase\r\nmust not be less than the minimum number.");
  EXPECT_EQ(frontEnd_.messages[0].title, U"Invalid input");
  EXPECT_EQ(session_->engine.state.lngNumWords, 0);
}

TEST_F(CountCommandTest, AsksAboutMinimumFrequencyOneOnlyForLargeInputs) {
  // 50.5 Kb rounds to 50 (a half goes to the even neighbour): no question;
  // one byte more rounds to 51.
  std::string text;
  while (text.size() < 51712) text += "alpha beta gamma delta. ";
  // The 24-byte sentence is added 2155 times, giving 51720 bytes, so the last 8 are cut to land on
  // 50.5 * 1024 = 51712 exactly.
  text.resize(51712);
  auto exact = dir_.Write("exact.txt", text);
  auto larger = dir_.Write("larger.txt", text + " ");
  dir_.Write("folder/a.txt", "alpha beta gamma\n");
  struct Case {
    TextSource source;
    std::filesystem::path path;
    int wordOrder;
    bool asked;
  };
  // The folder holds a single file of 17 bytes and still brings up the question, so the size limit
  // matters for single files only.
  const Case kCases[] = {
      {TextSource::kSingleFile, exact, 0, false},
      {TextSource::kSingleFile, larger, 0, true},
      {TextSource::kSingleFile, larger, 1, false},  // alphabetical order never asks
      {TextSource::kFolder, dir_.path() / "folder", 0, true},
  };
  for (const Case& c : kCases) {
    frontEnd_.questions.clear();
    // Set anew for each case, so that a Yes in an earlier one cannot leave another threshold
    // behind.
    model_.count.intMFPThresholdFrequency = 1;
    model_.source = c.source;
    model_.cboWordOrder = static_cast<int16_t>(c.wordOrder);
    // Both boxes get the path, and model_.source decides which of them counts.
    model_.txbInputFile = DecodeUtf8(c.path.string());
    model_.txbFolder = DecodeUtf8(c.path.string());
    frontEnd_.Script({Answer::kYes});  // Yes: reset it, so nothing is counted
    CountOutcome outcome = Count();
    // Compares the title as well, so that some other question coming first is not taken for this
    // one.
    bool asked = !frontEnd_.questions.empty() && frontEnd_.questions[0].title == U"Minimum number of occurrences";
    EXPECT_EQ(asked, c.asked) << c.path;
    EXPECT_EQ(outcome == CountOutcome::kDeclined, c.asked) << c.path;
    frontEnd_.Script({});
  }
}

// Both three-word sentences occur twice, so frequency cannot explain why one is listed and the
// other is not: "two three" stays because it contains the filter word, "five six" goes. The filter
// word is typed with spaces around it and must match without them.
TEST_F(CountCommandTest, FilterQuestionNoEndsTheClickAndYesFiltersTheListing) {
  model_.source = TextSource::kClipboard;
  model_.txbFilterWords = U"  three ";
  const Text text = U"one two three. one two three. four five six. four five six.";
  frontEnd_.Script({Answer::kNo});
  EXPECT_EQ(Count(text), CountOutcome::kDeclined);
  EXPECT_EQ(QuestionTitles(), std::vector<Text>{U"Filter results?"});

  frontEnd_.Script({Answer::kYes});
  EXPECT_EQ(Count(text), CountOutcome::kCompleted);
  EXPECT_NE(Box().find(U"two three"), Text::npos) << EncodeUtf8(Box());
  EXPECT_EQ(Box().find(U"five six"), Text::npos) << EncodeUtf8(Box());
}

TEST_F(CountCommandTest, ExistingOutputFileSurvivesUntilTheListingReplacesIt) {
  auto input = dir_.Write("in.txt", "red green blue. red green blue.\n");
  auto output = dir_.Write("out.txt", "the user's earlier report\r\n");
  model_.txbInputFile = DecodeUtf8(input.string());
  model_.txbOutputFile = DecodeUtf8(output.string());
  model_.chkWarnOnOverwrite = true;

  // Cancel at the overwrite question: file output is off, the file as it was.
  inputBox_.answers = {Text()};
  // Cancel gives up the file only and the count still completes, unlike a No to the filter
  // question, which ends the click as kDeclined.
  EXPECT_EQ(Count(), CountOutcome::kCompleted);
  EXPECT_EQ(inputBox_.asked, 1);
  EXPECT_EQ(ReadFile(output), "the user's earlier report\r\n");

  // OK: the listing replaces it.
  inputBox_.answers = {std::nullopt};
  EXPECT_EQ(Count(), CountOutcome::kCompleted);
  std::string written = ReadFile(output);
  EXPECT_NE(written.find("red green blue"), std::string::npos) << written;
  EXPECT_EQ(written.find("earlier report"), std::string::npos);
}

// A folder stands at the output path because it cannot be opened for writing by any user, whereas
// a read-only file would still open for root.
TEST_F(CountCommandTest, UnwritableOutputFileRefusesTheCountAndExplainsInTheBox) {
  auto input = dir_.Write("in.txt", "red green blue. red green blue.\n");
  std::filesystem::create_directory(dir_.path() / "a-folder");
  model_.txbInputFile = DecodeUtf8(input.string());
  model_.txbOutputFile = DecodeUtf8((dir_.path() / "a-folder").string());
  EXPECT_EQ(Count(), CountOutcome::kRefused);
  // rfind with position 0 can match only at the very start, so this checks that the box begins
  // with "Error: ".
  EXPECT_EQ(Box().rfind(U"Error: ", 0), 0u) << EncodeUtf8(Box());
  EXPECT_NE(Box().find(U"If the output file is open in Excel then it must first be closed"), Text::npos);
  EXPECT_EQ(session_->engine.state.lngNumWords, 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "a-folder"));
}

TEST_F(CountCommandTest, SingleFileProblemsAreReportedAndNothingIsCounted) {
  auto empty = dir_.Write("empty.txt", "");
  auto binary = dir_.Write("binary.txt", std::string(500, '\x02'));
  std::filesystem::create_directory(dir_.path() / "a-folder");
  struct Case {
    Text path;
    const char* title;
    bool boxEmpty;  // the box does not say the file is being counted
  };
  // An empty title means that the title is not compared. The cases share one session, and the
  // binary file follows the missing one, so its empty box also shows that the text left by the
  // case before is cleared.
  const Case kCases[] = {
      {U"", "Invalid input", true},
      {DecodeUtf8(empty.string()), "Empty file", true},
      {DecodeUtf8((dir_.path() / "missing.txt").string()), "", false},
      {DecodeUtf8(binary.string()), "Not a text file", true},
      {DecodeUtf8((dir_.path() / "a-folder").string()), "Invalid input", true},
  };
  for (const Case& c : kCases) {
    frontEnd_.messages.clear();
    model_.txbInputFile = c.path;
    EXPECT_EQ(Count(), CountOutcome::kRefused) << EncodeUtf8(c.path);
    // Fatal, because back() on an empty list of messages below would be undefined.
    ASSERT_FALSE(frontEnd_.messages.empty()) << EncodeUtf8(c.path);
    if (*c.title) {
      EXPECT_EQ(frontEnd_.messages.back().title, T(c.title)) << EncodeUtf8(c.path);
    }
    EXPECT_EQ(Box().empty(), c.boxEmpty) << EncodeUtf8(c.path) << ": " << EncodeUtf8(Box());
  }
}

TEST_F(CountCommandTest, FolderWithNoMatchingFilesSaysSo) {
  dir_.Write("folder/a.txt", "alpha beta gamma\n");
  model_.source = TextSource::kFolder;
  model_.txbFolder = DecodeUtf8((dir_.path() / "folder").string());
  // The only file is a .txt, so this pattern leaves nothing to scan although the folder is not
  // empty.
  model_.txbFilePatterns = U"*.htm";
  model_.chkIncludeSubfolders = true;
  EXPECT_EQ(Count(), CountOutcome::kNoFiles);
  ASSERT_FALSE(frontEnd_.messages.empty());
  EXPECT_EQ(frontEnd_.messages.back().text,
            U"No scanable files as specified were found in this folder or in its subfolders.");
  EXPECT_EQ(frontEnd_.messages.back().title, U"No files found");
}

}  // namespace
}  // namespace quenlark
