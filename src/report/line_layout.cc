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
  Text out(width - text.size(), U' ');
  out += text;
  return out;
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
  // The fields are written one after the other into the line, which is
  // built for every entry of a listing.
  const Text R = RankField(e);
  const Text F = FrequencyField(e);
  // The phrase unpadded; the window pads it where another field follows.
  Text P;
  if (e) {
    P = TrimBlanks(e->phrase);
  } else {
    P = U"Phrase";
    intPhraseWidth_ = std::max(intPhraseWidth_, static_cast<int>(P.size()));
  }
  Text line;
  line.reserve(R.size() + F.size() + std::max<size_t>(P.size(), intPhraseWidth_) + 24);
  auto padded = [&]() {
    line += P;
    if (static_cast<int>(P.size()) < intPhraseWidth_) line.append(intPhraseWidth_ - P.size(), U' ');
  };
  if (fileForm) {
    // The phrase field carries its own closing tab.
    auto phrase = [&]() {
      line += P;
      line += kTab;
    };
    switch (format) {
      case 0: line += R; line += kTab; line += F; line += kTab; phrase(); break;
      case 1: line += R; line += kTab; phrase(); line += F; break;
      case 2: line += R; line += kTab; line += F; break;
      case 3: line += R; line += kTab; phrase(); break;
      case 4: line += F; line += kTab; line += R; break;
      case 5: line += F; line += kTab; phrase(); break;
      case 6: phrase(); line += R; break;
      case 7: phrase(); line += F; break;
      case 8: case 9: phrase(); break;
      default: phrase(); line += kTab; line += F; line += kTab; line += FilesField(e, true); break;
    }
    return line;
  }
  // In the window a phrase that ends the line is not padded.
  switch (format) {
    case 0: line += U" "; line += R; line += U"  "; line += F; line += U"  "; line += P; break;
    case 1: line += U" "; line += R; line += U"  "; padded(); line += U"  "; line += F; break;
    case 2: line += U" "; line += R; line += U"  "; line += F; break;
    case 3: line += U" "; line += R; line += U"  "; line += P; break;
    case 4: line += U" "; line += F; line += U"  "; line += R; break;
    case 5: line += U"  "; line += F; line += U"  "; line += P; break;
    case 6: padded(); line += U"   "; line += R; break;
    case 7: padded(); line += U"   "; line += F; break;
    case 8: case 9: line += P; break;
    default: padded(); line += U"   "; line += F; line += U" "; line += FilesField(e, false); break;
  }
  return line;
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
