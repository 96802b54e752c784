#include "report/line_layout.h"

#include <algorithm>
#include <functional>

#include "base/number_format.h"
#include "report/display_format.h"
#include "report/summary_sentences.h"

namespace quenlark {
namespace {

const Text kTab = U"\t";
// "{Folder}" and five characters more: shorter folder paths are written out.
constexpr size_t kFolderAbbreviationMinimum = 13;

int DecimalLength(int32_t value) { return static_cast<int>(IntegerText(value).size()); }

bool IsAllBlanks(TextView line) {
  return std::all_of(line.begin(), line.end(), [](char32_t c) { return c == U' '; });
}

}  // namespace

Text RightAligned(TextView text, int width) {
  if (static_cast<int>(text.size()) >= width) return Text(text);
  return Text(width - text.size(), U' ') + Text(text);
}

Text LeftAligned(TextView text, int width) {
  if (static_cast<int>(text.size()) >= width) return Text(text);
  return Text(text) + Text(width - text.size(), U' ');
}

void LineLayout::ComputeColumnWidths(const LayoutOptions& options, const LayoutFacts& facts,
                                     FileNameLookup fileNames) {
  options_ = options;
  facts_ = facts;
  fileNames_ = std::move(fileNames);
  intRankWidth_ = std::max(DecimalLength(facts.lngNumWordsIncluded), intMinWidth);
  int freqLength = options.relativeFrequency
                       ? static_cast<int>(RelativeFrequencyText(facts.lngMaxFrequency).size())
                       : DecimalLength(facts.lngMaxFrequency);
  intFreqWidth_ = std::max(freqLength, intMinWidth);
  intPhraseWidth_ = std::max(facts.intMaxWordLengthFound, intMinWidth);
}

Text LineLayout::RelativeFrequencyText(int32_t frequency) const {
  double share = facts_.lngNumOccurrences > 0
                     ? static_cast<double>(frequency) * 100.0 / facts_.lngNumOccurrences
                     : 0.0;
  return FixedDecimals(share, 2, true) + U"%";
}

Text LineLayout::RankField(const EntryView* entry) const {
  return RightAligned(entry ? IntegerText(entry->rank) : T("Rank"), intRankWidth_);
}

Text LineLayout::FrequencyField(const EntryView* entry) const {
  Text text;
  if (options_.relativeFrequency)
    text = entry ? RelativeFrequencyText(entry->frequency) : T("Rel freq");
  else
    text = entry ? IntegerText(entry->frequency) : T("Freq");
  return RightAligned(text, intFreqWidth_);
}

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
    if (entry->fileFraction) *entry->fileFraction = fraction;
    text += (fileForm ? kTab : T("    ")) + FixedDecimals(fraction, 3, true);
  }
  return RightAligned(text, options_.sortByNumberOfFiles ? 14 : 5);
}

Text LineLayout::FolderHeader() const {
  const Text& folder = options_.folderText;
  if (folder.size() <= kFolderAbbreviationMinimum) return Text();
  return kLineBreak + T("{Folder} = ") + folder + kLineBreak;
}

Text LineLayout::FileListField(const EntryView& entry, bool withFrequencies) const {
  const Text& folder = options_.folderText;
  const bool abbreviate = folder.size() > kFolderAbbreviationMinimum;
  Text list;
  for (const FileCount& file : entry.files) {
    Text prefix;
    if (!withFrequencies) {
      prefix = T("    ");
    } else if (options_.relativeFrequency) {
      double share = facts_.lngNumOccurrences > 0
                         ? static_cast<double>(file.count) * 100.0 / facts_.lngNumOccurrences
                         : 0.0;
      prefix = RightAligned(FixedDecimals(share, 2, true), 5) + T("% ");
    } else {
      prefix = RightAligned(IntegerText(file.count), 5) + T(" ");
    }
    Text path = fileNames_ ? fileNames_(file.fileNumber) : Text();
    if (abbreviate) path = T("{Folder}") + path.substr(std::min(path.size(), folder.size()));
    list += prefix + path + kLineBreak;
  }
  return list;
}

Text LineLayout::BuildWindowLine(EntryView* entry) { return BuildLine(entry, false); }
Text LineLayout::BuildFileLine(EntryView* entry) { return BuildLine(entry, true); }

Text LineLayout::BuildLine(EntryView* e, bool fileForm) {
  const int format = options_.displayFormat;
  if (format == kPhraseBlockFormat || format == kPhraseBlockWithFrequenciesFormat) {
    if (!e) return FolderHeader();
    return TrimBlanks(e->phrase) + kLineBreak +
           FileListField(*e, format == kPhraseBlockWithFrequenciesFormat);
  }
  const Text R = RankField(e);
  const Text F = FrequencyField(e);
  const Text P = PhraseField(e, fileForm);
  if (fileForm) {
    switch (format) {
      case 0: return R + kTab + F + kTab + P;
      case 1: return R + kTab + P + F;
      case 2: return R + kTab + F;
      case 3: return R + kTab + P;
      case 4: return F + kTab + R;
      case 5: return F + kTab + P;
      case 6: return P + R;
      case 7: return P + F;
      case 8: case 9: return P;
      default: return P + kTab + F + kTab + FilesField(e, true);
    }
  }
  // In the window a phrase that ends the line loses its padding.
  switch (format) {
    case 0: return T(" ") + R + T("  ") + F + T("  ") + TrimTrailingBlanks(P);
    case 1: return T(" ") + R + T("  ") + P + T("  ") + F;
    case 2: return T(" ") + R + T("  ") + F;
    case 3: return T(" ") + R + T("  ") + TrimTrailingBlanks(P);
    case 4: return T(" ") + F + T("  ") + R;
    case 5: return T("  ") + F + T("  ") + TrimTrailingBlanks(P);
    case 6: return P + T("   ") + R;
    case 7: return P + T("   ") + F;
    case 8: case 9: return TrimBlanks(P);
    default: return P + T("   ") + F + T(" ") + FilesField(e, false);
  }
}

// A phrase block with per-file frequencies: the phrase line first, then its
// files with the most occurrences first.
Text LineLayout::SortPhraseBlock(TextView block) const {
  std::vector<Text> lines;
  size_t start = 0;
  while (start <= block.size()) {
    size_t end = block.find(kLineBreak, start);
    if (end == TextView::npos) end = block.size();
    TextView line = block.substr(start, end - start);
    if (!line.empty() && !IsAllBlanks(line)) lines.emplace_back(line);
    start = end + kLineBreak.size();
  }
  for (size_t k = 0; k < lines.size(); ++k) {
    if (options_.relativeFrequency) lines[k] = T("  ") + lines[k];
    else if (k > 0) lines[k] = T("    ") + lines[k];
  }
  std::sort(lines.begin(), lines.end(), std::greater<Text>());
  Text joined;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) joined += kLineBreak;
    joined += lines[k];
  }
  return joined;
}

Text LineLayout::BuildHeaderLine(bool fileForm, TextView preamble) {
  Text line = BuildLine(nullptr, fileForm);
  if (options_.displayFormat == kPhraseBlockWithFrequenciesFormat && !line.empty())
    line = SortPhraseBlock(line);
  line = Text(preamble) + line;
  if (HasLongestPhraseNote(options_.displayFormat)) {
    line = TrimTrailingBlanks(line) + T(" [longest has") + SignedWithSpace(facts_.intMaxWordLengthFound) +
           T(" characters]");
  }
  return line;
}

Text LineLayout::BuildEntryLine(bool fileForm, EntryView& entry) {
  Text line = BuildLine(&entry, fileForm);
  if (options_.displayFormat == kPhraseBlockWithFrequenciesFormat && !line.empty())
    line = SortPhraseBlock(line);
  return line;
}

}  // namespace quenlark
