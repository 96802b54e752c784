/*
 * Checks the settings file format from both ends. The writer appends one CRLF-ended item per call
 * to a byte string, and the reader takes items off such bytes in the same order, so a read that
 * stops too early or too late spoils the reads after it. Each read returns an ItemError and hands
 * its value back through a reference.
 */
#include "settings/settings_item_reader.h"

#include <gtest/gtest.h>

#include "settings/settings_item_writer.h"

namespace quenlark {
namespace {

TEST(SettingsItemWriter, WritesEachFormOnItsOwnCrLfLine) {
  SettingsItemWriter writer;
  writer.WriteText(T(""));
  // The accented letter and the euro sign are expected as the single bytes E9 and 80, their
  // Windows-1252 codes, not as UTF-8 sequences.
  writer.WriteText(T("/home/ann/caf\u00e9 \u20ac"));
  writer.WriteText(T("say \"hi\""));
  writer.WriteNumber(-1);
  writer.WriteNumber(12);
  writer.WriteCheckValue(true);
  writer.WriteCheckValue(false);
  // A set option button is written as -1 where a set check value is written as 1; both write 0
  // when unset.
  writer.WriteOptionButton(true);
  writer.WriteOptionButton(false);
  EXPECT_EQ(writer.bytes(),
            "\"\"\r\n\"/home/ann/caf\xe9 \x80\"\r\n\"say \"\"hi\"\"\"\r\n-1\r\n12\r\n1\r\n0\r\n-1\r\n0\r\n");
}

TEST(SettingsItemReader, ReadsTextsWrittenByTheWriterBack) {
  // Quotes are doubled on writing, so the lone quote travels as four in a row. The line break
  // inside quotes must not end its item.
  const Text kTexts[] = {T(""), T("plain"), T("\"quoted\""), T("a\"\"b"), T("\""), T("two\r\nlines"),
                         T("  padded  "), T("caf\u00e9")};
  SettingsItemWriter writer;
  for (const Text& t : kTexts) writer.WriteText(t);
  SettingsItemReader reader(writer.bytes());
  for (const Text& t : kTexts) {
    Text read;
    ASSERT_EQ(reader.ReadText(read), ItemError::kNone);
    EXPECT_EQ(read, t);
  }
  EXPECT_TRUE(reader.AtEnd());
}

TEST(SettingsItemReader, ReadsTextsAsFilesEditedByHandHoldThem) {
  struct Case { const char* bytes; const char32_t* text; };
  // The closing quote decides where the text ends: after the blank behind "say", the next quote
  // stops it and the rest of the line is dropped. Unquoted text loses its trailing blank.
  const Case kCases[] = {
      {"\"abc\"\r\n", U"abc"},
      {"\"abc\"\n", U"abc"},               // LF line ends
      {"\"abc\"\r", U"abc"},               // CR line ends
      {"  \"abc\"  trailing\r\n", U"abc"},  // text after the closing quote is not part of it
      {"\"say \"hi\" there\"\r\n", U"say "},  // an undoubled quote ends the text, as it always did
      {"unquoted text \r\n", U"unquoted text"},
      {"\r\n", U""},
      {"\"no closing quote", U"no closing quote"},
  };
  for (const Case& c : kCases) {
    SettingsItemReader reader(c.bytes);
    Text read;
    ASSERT_EQ(reader.ReadText(read), ItemError::kNone) << c.bytes;
    EXPECT_EQ(read, Text(c.text)) << c.bytes;
    EXPECT_TRUE(reader.AtEnd()) << c.bytes;
  }
}

TEST(SettingsItemReader, ReadsNumbersAndRefusesWhatIsNoNumber) {
  struct Case { const char* line; ItemError error; int16_t value; };
  // The range is that of int16_t, so 32768 is an overflow and does not wrap to -32768. Blanks
  // around the digits are accepted, quotes are not.
  const Case kCases[] = {
      {"3", ItemError::kNone, 3},          {"-1", ItemError::kNone, -1},
      {" 42 ", ItemError::kNone, 42},      {"+7", ItemError::kNone, 7},
      {"32767", ItemError::kNone, 32767},  {"-32768", ItemError::kNone, -32768},
      {"32768", ItemError::kOverflow, 0},  {"99999999999999", ItemError::kOverflow, 0},
      {"abc", ItemError::kTypeMismatch, 0}, {"1.5", ItemError::kTypeMismatch, 0},
      {"", ItemError::kTypeMismatch, 0},   {"-", ItemError::kTypeMismatch, 0},
      {"\"3\"", ItemError::kTypeMismatch, 0},
  };
  for (const Case& c : kCases) {
    SettingsItemReader reader(std::string(c.line) + "\r\n");
    int16_t value = 0;
    EXPECT_EQ(reader.ReadNumber(value), c.error) << c.line;
    if (c.error == ItemError::kNone) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

TEST(SettingsItemReader, ConvertsCheckValuesByTheirLeadingNumber) {
  struct Case { const char* line; ItemError error; int16_t value; };
  // Text without a leading number gives 0 and no error. An exponent without digits is ignored, so
  // "1e" is 1, while "1e1" is 10.
  const Case kCases[] = {
      {"1", ItemError::kNone, 1},        {"0", ItemError::kNone, 0},
      {"\"1\"", ItemError::kNone, 1},    {"1abc", ItemError::kNone, 1},
      {"abc", ItemError::kNone, 0},      {"", ItemError::kNone, 0},
      {"  2 ", ItemError::kNone, 2},     {"0.5", ItemError::kNone, 0},   // halves to even
      {"1.5", ItemError::kNone, 2},      {"2.5", ItemError::kNone, 2},
      {"-1", ItemError::kNone, -1},      {"1e1", ItemError::kNone, 10},
      {".7", ItemError::kNone, 1},       {"1e", ItemError::kNone, 1},
      {"40000", ItemError::kOverflow, 0}, {"1e999", ItemError::kOverflow, 0},
  };
  for (const Case& c : kCases) {
    SettingsItemReader reader(std::string(c.line) + "\r\n");
    int16_t value = 0;
    EXPECT_EQ(reader.ReadCheckValue(value), c.error) << c.line;
    if (c.error == ItemError::kNone) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

TEST(SettingsItemReader, ReportsThePastEndOfTheFileForEveryForm) {
  SettingsItemReader reader("\"only\"\r\n");
  Text text;
  int16_t number = 0;
  // This read also takes the CRLF, so nothing is left. An empty line, by contrast, still reads as
  // an empty text.
  ASSERT_EQ(reader.ReadText(text), ItemError::kNone);
  EXPECT_EQ(reader.ReadText(text), ItemError::kPastEndOfFile);
  EXPECT_EQ(reader.ReadNumber(number), ItemError::kPastEndOfFile);
  EXPECT_EQ(reader.ReadCheckValue(number), ItemError::kPastEndOfFile);
  EXPECT_EQ(ItemErrorDescription(ItemError::kPastEndOfFile), T("Input past end of file"));
}

}  // namespace
}  // namespace quenlark
