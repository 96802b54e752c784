/*
 * Takes real .docx files through the steps that turn them into text: PrepareDocx unpacks the
 * document into a numbered ZOVA folder, ExtractDocxText fills DocxLines from it, and
 * WriteLinesToFile saves those lines. One DocxState carries the folder and the lines from step to
 * step, so the order is fixed, and DeleteTempFolder comes last. Further tests cover the folders'
 * creation and clean-up, documents that are refused, the question about big ones, and stopping an
 * extraction midway. The scripted front end supplies answers and records what was shown.
 */
#include "sources/docx_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "docx_fixture.h"
#include "engine/phrase_spill.h"
#include "sources/path_utilities.h"
#include "support/scripted_front_end.h"
#include "support/test_paths.h"

namespace quenlark {
namespace {
namespace fs = std::filesystem;

// Every test gets its own temporary base, so that the ZOVA folders of one
// test never meet those of another.
class DocxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp_ = dir_.path() / "tmp";
    fs::create_directories(tmp_);
    // TMPDIR decides where the temporary folders go, so it must be set before a test creates one.
    // It belongs to the whole process, so these tests cannot share a process in parallel.
    setenv("TMPDIR", tmp_.c_str(), 1);
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  int TempFolderCount() const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the name, which makes
    // this a prefix test. Files and links with such a name count too.
    for (const auto& entry : fs::directory_iterator(tmp_)) n += entry.path().filename().string().rfind("ZOVA", 0) == 0;
    return n;
  }

  // The text file a document becomes: prepare, extract, write.
  std::string DocumentText(const std::string& xml) {
    Text path = PathToText(testing::WriteDocx(dir_.path() / "doc.docx", xml));
    DocxState docx;
    // A result of zero or more is the size of the document part in bytes.
    EXPECT_GE(PrepareDocx(path, kDocxTempPrefix, true, docx, frontEnd_), 0);
    Text raw;
    std::int32_t size = 0;
    EXPECT_EQ(ExtractDocxText(docx, raw, size, {}, frontEnd_), U"");
    EXPECT_FALSE(fs::exists(TextToPath(docx.DocxTempFolder + U"word")));
    // The name is appended without a separator and relies on DocxTempFolder ending in a slash.
    // Without it the output would land beside the folder as ZOVA001doc.txt and show up in the
    // count below.
    Text out = docx.DocxTempFolder + U"doc.txt";
    // Both line bounds are inclusive, hence the size less one.
    EXPECT_EQ(WriteLinesToFile(out, docx.DocxLines, 0, docx.DocxLines.size() - 1, true), U"");
    std::ifstream in(TextToPath(out), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DeleteTempFolder(docx);
    EXPECT_EQ(TempFolderCount(), 0);
    return text;
  }

  testing::ScratchDir dir_;
  fs::path tmp_;
  testing::ScriptedFrontEnd frontEnd_;
};

TEST_F(DocxTest, TextRunsBecomeLines) {
  struct Case {
    std::string xml;
    std::string text;
  };
  // Curly quotes come out as plain ones and the accented letter as the single byte E9. A tab adds
  // nothing, a break adds a blank, and three blanks in a run shrink to one. No CRLF follows the
  // last line.
  const Case kCases[] = {
      // Split runs join up; the paragraph end adds a blank; the period ends the line.
      {testing::DocumentXml({{"Hel", "lo wor", "ld."}, {"Next"}}), "Hello world. \r\nNext "},
      {testing::DocumentXml({{"AT&amp;T &quot;x&quot; &lt;b&gt;"}}), "AT&T &quot;x&quot; <b> "},
      {testing::DocumentXml({{"caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"}}), "caf\xE9 \"q\" "},
      // Tabs and table elements are other elements whose names begin with w:t.
      {"<w:body><w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t><w:tab/><w:t>two</w:t></w:r></w:p></w:tc>"
       "</w:tr></w:tbl></w:body>",
       "celltwo "},
      {"<w:p><w:r><w:t>a</w:t><w:br/><w:t>b</w:t></w:r></w:p>", "a b "},
      {"<w:p><w:r><w:t>   </w:t></w:r><w:r><w:t>x</w:t></w:r></w:p>", " x "},
  };
  for (const Case& c : kCases) EXPECT_EQ(DocumentText(c.xml), c.text) << c.xml;
}

TEST_F(DocxTest, RecognisingADocument) {
  Text real = PathToText(testing::WriteDocx(dir_.path() / "real.DOCX", testing::DocumentXml({{"x"}})));
  Text plain = PathToText(dir_.Write("report.docx", "This is plain text, named like a document."));
  Text zipNamedTxt = PathToText(testing::WriteDocx(dir_.path() / "real.txt", testing::DocumentXml({{"x"}})));
  // Recognition needs both the name ending, in either case, and the ZIP signature; each of the two
  // files below has only one of them.
  EXPECT_TRUE(IsDocxFile(real));
  EXPECT_FALSE(IsDocxFile(plain));
  EXPECT_FALSE(IsDocxFile(zipNamedTxt));
  // The result is not a plain yes or no: a file holding just the four signature bytes gives -2 and
  // a missing one -1, both of which would pass as true, so compare with 1.
  EXPECT_EQ(HasZipSignature(real), 1);
  EXPECT_EQ(HasZipSignature(plain), 0);
  EXPECT_EQ(HasZipSignature(PathToText(dir_.Write("short.docx", "PK\x03\x04"))), -2);
  EXPECT_EQ(HasZipSignature(PathToText(dir_.path() / "missing.docx")), -1);
}

TEST_F(DocxTest, TemporaryFoldersArePrivateAndNumbered) {
  Text first = CreateTempFolder(kDocxTempPrefix, true);
  Text second = CreateTempFolder(kDocxTempPrefix, false);
  EXPECT_EQ(first, PathToText(tmp_) + U"/ZOVA001/");
  EXPECT_EQ(second, PathToText(tmp_) + U"/ZOVA002");
  struct stat info;
  ASSERT_EQ(stat(TextToPath(first).c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: full access for the owner, none
  // for others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // A name taken by a file or a link is passed over, never used.
  fs::create_symlink(dir_.path(), tmp_ / "ZOVA003");
  std::ofstream(tmp_ / "ZOVA004") << "x";
  EXPECT_EQ(CreateTempFolder(kDocxTempPrefix, false), PathToText(tmp_) + U"/ZOVA005");

  // Clean-up removes real folders only, and never what a link leads to.
  CleanUpTempFolders();
  EXPECT_FALSE(fs::exists(tmp_ / "ZOVA001"));
  EXPECT_FALSE(fs::exists(tmp_ / "ZOVA005"));
  // The link leads to the folder that contains tmp_ itself, so a clean-up that followed it would
  // delete tmp_ as well.
  EXPECT_TRUE(fs::is_symlink(tmp_ / "ZOVA003"));
  EXPECT_TRUE(fs::exists(dir_.path() / "tmp"));
}

TEST_F(DocxTest, CleanUpLeavesTheRunsOfARunningCountAlone) {
  // A count that wrote runs to disk holds its folder; a folder left with an
  // unheld lock file (a count that crashed) is cleaned up like the others.
  PhraseSpill spill;
  // The spill gets its folder from the same maker as documents do, so its name is one that
  // clean-up looks for and only the held lock protects it.
  spill.SetFolderMaker([] { return TextToPath(CreateTempFolder(kDocxTempPrefix, false)); });
  PhraseTable table;
  table.Count(U"the old man", nullptr);
  ASSERT_TRUE(spill.WriteRun(table)) << EncodeUtf8(spill.error());
  const fs::path held = spill.folder();
  const fs::path left = TextToPath(CreateTempFolder(kDocxTempPrefix, false));
  // The lock file exists here but nobody holds a lock on it, so its mere presence must not save
  // the folder.
  std::ofstream(left / kInUseFileName) << "";
  CleanUpTempFolders();
  EXPECT_TRUE(fs::exists(spill.runs().front()));
  EXPECT_FALSE(fs::exists(left));
  // Removing the runs removes their folder too, which is why its path was saved beforehand.
  spill.RemoveRuns();
  EXPECT_FALSE(fs::exists(held));
}

TEST_F(DocxTest, AllTemporaryFoldersTaken) {
  // Numbers have three digits, so ZOVA999 is the last name to try and no free one remains.
  for (int n = 1; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "ZOVA%03d", n);
    fs::create_directory(tmp_ / name);
  }
  Text path = PathToText(testing::WriteDocx(dir_.path() / "a.docx", testing::DocumentXml({{"x"}})));
  DocxState docx;
  // This failure shows a message itself, unlike the unzip and size failures in the next test,
  // which come back as codes alone.
  EXPECT_EQ(PrepareDocx(path, kDocxTempPrefix, true, docx, frontEnd_), kPrepareNoTempFolder);
  ASSERT_EQ(frontEnd_.messages.size(), 1u);
  EXPECT_EQ(frontEnd_.messages[0].text, U"Cannot create temporary folder.");
  EXPECT_EQ(frontEnd_.messages[0].icon, MessageIcon::kCritical);
}

TEST_F(DocxTest, DocumentsThatCannotBePrepared) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::int32_t code;
  };
  const std::string big(kDocxSizeLimit + 1024, 'a');
  const Case kCases[] = {
      {"no-part.docx", [](const fs::path& p) { testing::WriteZip(p, {{"word/other.xml", "<x/>"}}); },
       kPrepareUnzipFailed},
      {"damaged.docx",
       [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "PK\x03\x04" << std::string(200, '\x7f'); },
       kPrepareUnzipFailed},
      {"truncated.docx",
       [](const fs::path& p) {
         testing::WriteDocx(p, testing::DocumentXml({{std::string(5000, 'x')}}));
         // A ZIP file keeps its directory at the end, so cutting off the second half loses it.
         fs::resize_file(p, fs::file_size(p) / 2);
       },
       kPrepareUnzipFailed},
      {"over.docx", [&](const fs::path& p) { testing::WriteDocx(p, "<w:t>" + big + "</w:t>"); }, kPrepareTooBig},
      // A bomb: the entry says it holds 1000 bytes but inflates to 21 MiB.
      {"bomb.docx",
       [&](const fs::path& p) {
         testing::WriteDocx(p, big);
         // With 1000 as the stated size, a check of that figure alone would let the entry through;
         // the limit has to hold for the bytes actually inflated.
         testing::FalsifyStatedSizes(p, 1000);
       },
       kPrepareTooBig},
  };
  for (const Case& c : kCases) {
    fs::path file = dir_.path() / c.name;
    c.make(file);
    DocxState docx;
    EXPECT_EQ(PrepareDocx(PathToText(file), kDocxTempPrefix, true, docx, frontEnd_), c.code) << c.name;
    // A failed preparation leaves neither a folder on disk nor a folder name in the state, so the
    // caller has nothing to delete.
    EXPECT_TRUE(docx.DocxTempFolder.empty()) << c.name;
    EXPECT_EQ(TempFolderCount(), 0) << c.name;
    if (c.code == kPrepareUnzipFailed) {
      EXPECT_FALSE(docx.unzipFailure.empty()) << c.name;
    }
  }
  EXPECT_TRUE(frontEnd_.messages.empty());
}

TEST_F(DocxTest, ABigDocumentPartIsAskedAbout) {
  DocxState docx;
  docx.sizeWarning = 1000;  // the question's threshold, lowered to keep the fixture small
  std::string xml = testing::DocumentXml({{std::string(5000, 'x')}});
  Text path = PathToText(testing::WriteDocx(dir_.path() / "big.docx", xml));

  // The first PrepareDocx call uses up the no and the second the yes.
  frontEnd_.Script({Answer::kNo, Answer::kYes});
  EXPECT_EQ(PrepareDocx(path, kDocxTempPrefix, true, docx, frontEnd_), kPrepareDeclined);
  ASSERT_EQ(frontEnd_.questions.size(), 1u);
  EXPECT_EQ(frontEnd_.questions[0].title, U"Big file");
  EXPECT_EQ(frontEnd_.questions[0].defaultAnswer, Answer::kNo);
  EXPECT_EQ(frontEnd_.questions[0].text,
            path + U"\r\nis rather large.  It may take awhile to scan.\r\nDo you wish to continue?");
  ASSERT_EQ(frontEnd_.messages.size(), 1u);
  EXPECT_EQ(frontEnd_.messages[0].text,
            U"You could try saving it as a text file\r\nand applying this program to that text file.");
  EXPECT_EQ(TempFolderCount(), 0);

  EXPECT_EQ(PrepareDocx(path, kDocxTempPrefix, true, docx, frontEnd_), static_cast<std::int32_t>(xml.size()));
  // With false as the third argument the size question is skipped, so the count of questions stays
  // at two after three calls.
  EXPECT_EQ(PrepareDocx(path, kDocxTempPrefix, false, docx, frontEnd_), static_cast<std::int32_t>(xml.size()));
  EXPECT_EQ(frontEnd_.questions.size(), 2u);
}

TEST(ExtractTextRuns, StopAndProgress) {
  Text xml;
  for (int i = 0; i < 30000; ++i) xml += U"<w:p><w:r><w:t>word" + IntegerText(i) + U"</w:t></w:r></w:p>";
  std::int32_t size = 0;
  int yields = 0;
  std::vector<Text> captions;
  TextRunHooks hooks;
  bool stop = false;
  hooks.stopFlag = [&] { return stop; };
  // This hook agrees to stop from the start, yet 100 lines come out, so its answer counts only
  // once stopFlag is true.
  hooks.stopRequested = [&] { return true; };
  hooks.yield = [&] {
    // The flag goes up during the hundredth yield, and exactly 100 of the 30000 paragraphs become
    // lines: one yield per paragraph, with the hundredth line kept.
    if (++yields == 100) stop = true;
  };
  hooks.showProgress = [&](const Text& caption) { captions.push_back(caption); };
  std::vector<Text> lines = ExtractTextRuns(xml, size, hooks);
  EXPECT_EQ(lines.size(), 100u);
  EXPECT_EQ(lines[0], U"word0 ");
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions[0], U"[>" + Text(37, U' ') + U"]");

  // For position n of 37 the bar has n - 1 dashes, the arrow and 37 - n blanks: 0 and 36 at
  // position 1, 36 and 0 at position 37. Past the end, at 38, the dashes grow to 37 and the blanks
  // stay at none.
  EXPECT_EQ(ExtractionProgressCaption(1, 37), U"[>" + Text(36, U' ') + U"]");
  EXPECT_EQ(ExtractionProgressCaption(37, 37), U"[" + Text(36, U'-') + U">]");
  EXPECT_EQ(ExtractionProgressCaption(38, 37), U"[" + Text(37, U'-') + U">]");
}

}  // namespace
}  // namespace quenlark
