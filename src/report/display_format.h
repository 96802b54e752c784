// The thirteen display formats of the report: what each shows, and the rules
// that tie the format controls to the format, the word order and the source.
#pragma once

#include "base/message_catalogue.h"
#include "base/text.h"

namespace quenlark {

inline constexpr int kDisplayFormatCount = 13;
// Formats 10 to 12 show the files a phrase occurs in: folder counts only.
inline constexpr int kFirstFolderOnlyFormat = 10;
inline constexpr int kCommaListFormat = 9;
inline constexpr int kFileListFormat = 10;
inline constexpr int kPhraseBlockFormat = 11;
inline constexpr int kPhraseBlockWithFrequenciesFormat = 12;

// The two word orders (cboWordOrder positions).
inline constexpr int kOrderByFrequency = 0;
inline constexpr int kOrderAlphabetical = 1;

// Whether the format can show relative frequencies.
bool RelativeFrequencyAllowed(int format);
// Whether the header of the format carries the longest-phrase note.
bool HasLongestPhraseNote(int format);
// The catalogue text that names the format in its list.
int DisplayFormatCatalogueText(int format);
Text DisplayFormatName(const MessageCatalogue& catalogue, int format);

// Which of the two format check boxes may be used, and what the
// sort-by-number-of-files box holds afterwards (it is unticked whenever it
// cannot be used).
struct FormatCheckBoxes {
  bool relativeFrequencyEnabled = false;
  bool sortByNumberOfFilesEnabled = false;
  bool sortByNumberOfFiles = false;
};
FormatCheckBoxes SetFormatCheckBoxes(int format, int wordOrder, bool sourceIsFolder,
                                     bool sortByNumberOfFiles);

// A format that needs a folder source, chosen for another source, is refused
// with this message (information icon and title "Unavailable display
// format"); format 0 is then selected. Empty when the format may be used.
Text UnavailableFormatMessage(const MessageCatalogue& catalogue, int format, bool sourceIsFolder);
inline const Text kUnavailableFormatTitle = U"Unavailable display format";

}  // namespace quenlark
