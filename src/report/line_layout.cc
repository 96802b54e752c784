/*
 * Builds the header and entry lines of a listing from the options, figures and widths that
 * ComputeColumnWidths stores, so that call has to come first. The header and the entries both go
 * through AppendLine, which picks the fields and their order by display format; format 12 then has
 * its block sorted. Share texts and file labels are made on first use and kept in mutable members
 * until the next ComputeColumnWidths, so even const methods change the object, and threads cannot
 * share one without a lock.
 */
#include "report/line_layout.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "base/number_format.h"
#include "report/display_format.h"
#include "report/summary_sentences.h"

namespace quenlark {
namespace {

const Text kTab = U"\t";
// "{Folder}" and five characters more: shorter folder paths are written out.
constexpr size_t kFolderAbbreviationMinimum = 13;
// Counts below this keep their share text for the whole listing; a listing's
// frequencies are nearly all small.
constexpr size_t kKeptShares = size_t{1} << 16;
constexpr int32_t kKeptFileLabels = 1 << 20;

int DecimalLength(int32_t value) { return static_cast<int>(IntegerText(value).size()); }

bool IsAllBlanks(TextView line) {
  return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == U' '; });
}


// The decimal text of a number, as IntegerText writes it, held on the stack:
// every line of a listing shows one or two numbers.
class Decimal {
 public:
  // The 24 places hold the longest value, a minus sign and 19 digits. The digits are ASCII, so
  // widening each byte gives its code point.
  explicit Decimal(long long value) {
    char bytes[24];
    char* end = std::to_chars(bytes, bytes + sizeof bytes, value).ptr;
    size_ = static_cast<size_t>(end - bytes);
    for (size_t k = 0; k < size_; ++k) chars_[k] = static_cast<char32_t>(bytes[k]);
  }
  // The view points into this object. A temporary Decimal lives to the end of the full expression,
  // long enough for AppendRightAligned to copy the digits, but the view must not be stored.
  TextView view() const { return TextView(chars_, size_); }

 private:
  char32_t chars_[24];
  size_t size_;
};

void AppendRightAligned(Text& out, TextView text, int width) {
  // The comparison comes first because the unsigned subtraction would wrap for a text longer than
  // the column.
  if (static_cast<int>(text.size()) < width) out.append(static_cast<size_t>(width) - text.size(), U' ');
  out += text;
}

}  // namespace

Text RightAligned(TextView text, int width) {
  if (static_cast<int>(text.size()) >= width) return Text(text);
  Text out(width - text.size(), U' ');
  out += text;
  return out;
}

Text LeftAligned(TextView text, int width) {
  if (static_cast<int>(text.size()) >= width) return Text(text);
  return Text(text) + Text(width - text.size(), U' ');
}

// No line is measured: the widths come from the count's figures and never fall below intMinWidth.
// With a minimum of 8, a highest frequency of 1234 still takes 8 columns, while a longest phrase
// of 23 characters takes 23.
void LineLayout::ComputeColumnWidths(const LayoutOptions& options, const LayoutFacts& facts,
                                     FileNameLookup fileNames) {
  options_ = options;
  facts_ = facts;
  fileNames_ = std::move(fileNames);
  // The kept texts belong to the figures and files of the last listing.
  shareTexts_.clear();
  fileLabels_.clear();
  fileLabelKnown_.clear();
  intRankWidth_ = std::max(DecimalLength(facts.lngNumWordsIncluded), intMinWidth);
  int freqLength = options.relativeFrequency
                       ? static_cast<int>(RelativeFrequencyText(facts.lngMaxFrequency).size())
                       : DecimalLength(facts.lngMaxFrequency);
  intFreqWidth_ = std::max(freqLength, intMinWidth);
  intPhraseWidth_ = std::max(facts.intMaxWordLengthFound, intMinWidth);
}

TextView LineLayout::ShareText(int32_t count) const {
  auto make = [this, count]() {
    // The count becomes a double before it is multiplied; as int32_t, count * 100 would overflow
    // from 21474837 on. A total of 0 gives a share of 0 instead of a division by zero.
    double share = facts_.lngNumOccurrences > 0
                       ? static_cast<double>(count) * 100.0 / facts_.lngNumOccurrences
                       : 0.0;
    return FixedDecimals(share, 2, true);
  };
  // Counts from 0 to 65535 are kept. The others are made anew in the scratch text, which bounds
  // the vector and keeps a negative count from becoming an index.
  if (count < 0 || static_cast<size_t>(count) >= kKeptShares) {
    shareScratch_ = make();
    return shareScratch_;
  }
  const size_t k = static_cast<size_t>(count);
  // At least doubles the size, so that rising counts do not resize it each time: from 100 texts,
  // count 100 leads to 200 and count 500 to 501. Resizing can move the texts, which invalidates
  // views returned earlier.
  if (k >= shareTexts_.size()) shareTexts_.resize(std::min(kKeptShares, std::max(k + 1, 2 * shareTexts_.size())));
  // A share text is never empty, so an empty one has not been made yet.
  if (shareTexts_[k].empty()) shareTexts_[k] = make();
  return shareTexts_[k];
}

Text LineLayout::RelativeFrequencyText(int32_t frequency) const {
  Text text(ShareText(frequency));
  text += U'%';
  return text;
}

void LineLayout::AppendFrequency(const EntryView* entry, Text& line) const {
  if (!entry) {
    AppendRightAligned(line, options_.relativeFrequency ? U"Rel freq" : U"Freq", intFreqWidth_);
  } else if (options_.relativeFrequency) {
    TextView share = ShareText(entry->frequency);
    // The percent sign takes one column of the field: in a width of 8, "12.50" gets two blanks in
    // front and the sign behind.
    if (static_cast<int>(share.size()) + 1 < intFreqWidth_)
      line.append(static_cast<size_t>(intFreqWidth_) - share.size() - 1, U' ');
    line += share;
    line += U'%';
  } else {
    AppendRightAligned(line, Decimal(entry->frequency).view(), intFreqWidth_);
  }
}

Text LineLayout::RankField(const EntryView* entry) const {
  return RightAligned(entry ? IntegerText(entry->rank) : Text(U"Rank"), intRankWidth_);
}

Text LineLayout::FrequencyField(const EntryView* entry) const {
  Text text;
  if (options_.relativeFrequency)
    text = entry ? RelativeFrequencyText(entry->frequency) : Text(U"Rel freq");
  else
    text = entry ? IntegerText(entry->frequency) : Text(U"Freq");
  return RightAligned(text, intFreqWidth_);
}

// Asking for the header word can widen the phrase column to the 6 characters of "Phrase", so this
// method is not const. It matters only when both intMinWidth and the longest phrase are below 6.
Text LineLayout::PhraseField(const EntryView* entry, bool fileForm) {
  Text text;
  if (entry) {
    text = TrimBlanks(entry->phrase);
  } else {
    text = T("Phrase");
    intPhraseWidth_ = std::max(intPhraseWidth_, static_cast<int>(text.size()));
  }
  return fileForm ? text + kTab : LeftAligned(text, intPhraseWidth_);
}

Text LineLayout::FilesField(EntryView* entry, bool fileForm) const {
  const Text separator = fileForm ? kTab : T("   ");
  if (!entry) {
    Text header = T(" Files");
    if (options_.sortByNumberOfFiles) header += separator + T("File freq");
    return header;
  }
  Text text = SignedWithSpace(entry->numFiles);
  if (options_.sortByNumberOfFiles) {
    float fraction = facts_.lngNumFilesDone > 0
                         ? static_cast<float>(entry->numFiles) / static_cast<float>(facts_.lngNumFilesDone)
                         : 0.0f;
    // The fraction is stored only when sorting by number of files is on; otherwise the caller's
    // value stays as it was. A phrase in 3 of 4 files stores 0.75.
    if (entry->fileFraction) *entry->fileFraction = fraction;
    text += (fileForm ? kTab : T("    ")) + FixedDecimals(fraction, 3, true);
  }
  return RightAligned(text, options_.sortByNumberOfFiles ? 14 : 5);
}

// Uses the same length limit as FileLabel, and the two must agree: otherwise "{Folder}" would
// appear in the file lists without this line to explain it.
Text LineLayout::FolderHeader() const {
  const Text& folder = options_.folderText;
  if (folder.size() <= kFolderAbbreviationMinimum) return Text();
  return kLineBreak + T("{Folder} = ") + folder + kLineBreak;
}

// Replaces as many leading characters as the folder text has, without comparing them, so the
// looked-up path must begin with that text. With the folder "/data/corpus/en", 15 characters,
// "/data/corpus/en/a.txt" becomes "{Folder}/a.txt".
const Text& LineLayout::FileLabel(int32_t fileNumber) const {
  auto make = [this, fileNumber]() {
    const Text& folder = options_.folderText;
    Text path = fileNames_ ? fileNames_(fileNumber) : Text();
    if (folder.size() <= kFolderAbbreviationMinimum) return path;
    Text label = U"{Folder}";
    // Starting the append beyond the end of the path would throw, so a path shorter than the
    // folder text leaves "{Folder}" alone.
    label.append(path, std::min(path.size(), folder.size()));
    return label;
  };
  // File numbers run from 1 to the number of files counted.
  if (fileNumber < 0 || fileNumber > kKeptFileLabels) {
    labelScratch_ = make();
    return labelScratch_;
  }
  const size_t n = static_cast<size_t>(fileNumber);
  if (n >= fileLabels_.size()) {
    fileLabels_.resize(n + 1);
    fileLabelKnown_.resize(n + 1, 0);
  }
  // A separate flag marks a label as made, because a label can itself be empty, for instance when
  // no lookup was given.
  if (!fileLabelKnown_[n]) {
    fileLabels_[n] = make();
    fileLabelKnown_[n] = 1;
  }
  return fileLabels_[n];
}

Text LineLayout::FileListField(const EntryView& entry, bool withFrequencies) const {
  Text list;
  for (const FileCount& file : entry.files) {
    if (!withFrequencies) {
      list += U"    ";
    } else if (options_.relativeFrequency) {
      AppendRightAligned(list, ShareText(file.count), 5);
      list += U"% ";
    } else {
      AppendRightAligned(list, Decimal(file.count).view(), 5);
      list += U' ';
    }
    list += FileLabel(file.fileNumber);
    list += kLineBreak;
  }
  return list;
}

Text LineLayout::BuildWindowLine(EntryView* entry) { return BuildLine(entry, false); }
Text LineLayout::BuildFileLine(EntryView* entry) { return BuildLine(entry, true); }

Text LineLayout::BuildLine(EntryView* e, bool fileForm) {
  Text line;
  AppendLine(e, fileForm, line);
  return line;
}

// Appends to whatever `line` already holds. The phrase blocks come out the same in both forms; for
// them a null entry gives only the folder line, which is empty for a short folder text.
void LineLayout::AppendLine(EntryView* e, bool fileForm, Text& line) {
  const int format = options_.displayFormat;
  if (format == kPhraseBlockFormat || format == kPhraseBlockWithFrequenciesFormat) {
    if (!e) {
      line += FolderHeader();
      return;
    }
    line += TrimmedBlanksView(e->phrase);
    line += kLineBreak;
    line += FileListField(*e, format == kPhraseBlockWithFrequenciesFormat);
    return;
  }
  // The phrase unpadded; the window pads it where another field follows.
  TextView P;
  if (e) {
    P = TrimmedBlanksView(e->phrase);
  } else {
    P = U"Phrase";
    intPhraseWidth_ = std::max(intPhraseWidth_, static_cast<int>(P.size()));
  }
  auto R = [&]() {
    // The Decimal made here lasts until the call has returned, so its view is still good while the
    // digits are copied.
    AppendRightAligned(line, e ? Decimal(e->rank).view() : TextView(U"Rank"), intRankWidth_);
  };
  auto F = [&]() { AppendFrequency(e, line); };
  auto padded = [&]() {
    line += P;
    if (static_cast<int>(P.size()) < intPhraseWidth_) line.append(intPhraseWidth_ - P.size(), U' ');
  };
  if (fileForm) {
    // The phrase field carries its own closing tab.
    auto phrase = [&]() {
      line += P;
      line += U'\t';
    };
    switch (format) {
      case 0: R(); line += U'\t'; F(); line += U'\t'; phrase(); break;
      case 1: R(); line += U'\t'; phrase(); F(); break;
      case 2: R(); line += U'\t'; F(); break;
      case 3: R(); line += U'\t'; phrase(); break;
      case 4: F(); line += U'\t'; R(); break;
      case 5: F(); line += U'\t'; phrase(); break;
      case 6: phrase(); R(); break;
      case 7: phrase(); F(); break;
      case 8: case 9: phrase(); break;
      default: phrase(); line += U'\t'; F(); line += U'\t'; line += FilesField(e, true); break;
    }
    return;
  }
  // In the window a phrase that ends the line is not padded.
  switch (format) {
    case 0: line += U" "; R(); line += U"  "; F(); line += U"  "; line += P; break;
    case 1: line += U" "; R(); line += U"  "; padded(); line += U"  "; F(); break;
    case 2: line += U" "; R(); line += U"  "; F(); break;
    case 3: line += U" "; R(); line += U"  "; line += P; break;
    case 4: line += U" "; F(); line += U"  "; R(); break;
    case 5: line += U"  "; F(); line += U"  "; line += P; break;
    case 6: padded(); line += U"   "; R(); break;
    case 7: padded(); line += U"   "; F(); break;
    case 8: case 9: line += P; break;
    default: padded(); line += U"   "; F(); line += U" "; line += FilesField(e, false); break;
  }
}

// A phrase block with per-file frequencies: the phrase line first, then its
// files with the most occurrences first.
Text LineLayout::SortPhraseBlock(TextView block) const {
  // The lines, each with its indent, one after another in one text; they
  // are sorted as views into it.
  Text indented;
  indented.reserve(block.size() + 64);
  // Positions are noted instead of views because `indented` may reallocate while it grows; the
  // views are made once it is complete.
  std::vector<std::pair<size_t, size_t>> spans;
  size_t start = 0;
  // The text after the last line break is visited too, and the step past the end then stops the
  // loop. Empty and blank lines are dropped.
  while (start <= block.size()) {
    size_t end = block.find(kLineBreak, start);
    if (end == TextView::npos) end = block.size();
    TextView line = block.substr(start, end - start);
    if (!line.empty() && !IsAllBlanks(line)) {
      size_t at = indented.size();
      // Without relative frequencies only the file lines are indented, so in the descending sort a
      // phrase that begins with a letter stays above them.
      if (options_.relativeFrequency) indented += U"  ";
      else if (!spans.empty()) indented += U"    ";
      indented += line;
      spans.emplace_back(at, indented.size() - at);
    }
    start = end + kLineBreak.size();
  }
  std::vector<TextView> lines;
  lines.reserve(spans.size());
  for (const auto& [at, length] : spans) lines.emplace_back(indented.data() + at, length);
  // The lines compare as text, and the right-aligned counts make that work like numbers up to five
  // digits: "   12" comes before "    7" because "1" is greater than a blank. Equal counts fall
  // back on the label in reverse order, b.txt before a.txt.
  std::sort(lines.begin(), lines.end(), std::greater<TextView>());
  Text joined;
  joined.reserve(indented.size() + 2 * lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) joined += kLineBreak;
    joined += lines[k];
  }
  return joined;
}

Text LineLayout::BuildHeaderLine(bool fileForm, TextView preamble) {
  Text line = BuildLine(nullptr, fileForm);
  // Sorting comes before the preamble is added, or the summary sentences would be sorted in with
  // the block. It also strips the line breaks around the folder line.
  if (options_.displayFormat == kPhraseBlockWithFrequenciesFormat && !line.empty())
    line = SortPhraseBlock(line);
  line = Text(preamble) + line;
  if (HasLongestPhraseNote(options_.displayFormat)) {
    line = TrimTrailingBlanks(line) + T(" [longest has") + SignedWithSpace(facts_.intMaxWordLengthFound) +
           T(" characters]");
  }
  return line;
}

// Measures a trial line with the largest figures. With rank and frequency columns of 8, format 0
// gives 1 + 8 + 2 + 8 + 2 = 21; formats that pad the phrase include its whole column.
size_t LineLayout::LineLengthWithoutPhrase() {
  EntryView entry;
  entry.frequency = facts_.lngMaxFrequency;
  entry.rank = facts_.lngNumWordsIncluded;
  entry.numFiles = facts_.lngNumFilesDone;
  Text line;
  AppendLine(&entry, false, line);
  return line.size();
}

Text LineLayout::BuildEntryLine(bool fileForm, EntryView& entry) {
  Text line;
  AppendEntryLine(fileForm, entry, line);
  return line;
}

void LineLayout::AppendEntryLine(bool fileForm, EntryView& entry, Text& out) {
  if (options_.displayFormat != kPhraseBlockWithFrequenciesFormat) {
    AppendLine(&entry, fileForm, out);
    return;
  }
  // The block is built apart because `out` may already hold other lines, which must not be sorted
  // with it.
  Text block;
  AppendLine(&entry, fileForm, block);
  if (!block.empty()) block = SortPhraseBlock(block);
  out += block;
}

}  // namespace quenlark
