/*
 * Derives from a display format's number, partly with the word order and source, which controls it
 * opens, whether its header carries a note, how it is named and when it is refused. The functions
 * keep no state, so each answer depends on the arguments alone.
 */
#include "report/display_format.h"

namespace quenlark {

bool RelativeFrequencyAllowed(int format) {
  switch (format) {
    case 0: case 1: case 2: case 4: case 5: case 7: case 10: case 12: return true;
    default: return false;
  }
}

bool HasLongestPhraseNote(int format) {
  switch (format) {
    case 0: case 3: case 5: case 8: case 9: return true;
    default: return false;
  }
}

// Format 0 gives text 51 and format 9 text 60; format 10 skips one and gives 62.
int DisplayFormatCatalogueText(int format) {
  // Text 61 is not one of the list's entries.
  return format <= 9 ? 51 + format : 52 + format;
}

Text DisplayFormatName(const MessageCatalogue& catalogue, int format) {
  return catalogue.Get(DisplayFormatCatalogueText(format));
}

FormatCheckBoxes SetFormatCheckBoxes(int format, int wordOrder, bool sourceIsFolder,
                                     bool sortByNumberOfFiles) {
  FormatCheckBoxes boxes;
  boxes.relativeFrequencyEnabled = RelativeFrequencyAllowed(format);
  boxes.sortByNumberOfFilesEnabled =
      format == kPhraseBlockWithFrequenciesFormat && wordOrder == kOrderByFrequency && sourceIsFolder;
  boxes.sortByNumberOfFiles = boxes.sortByNumberOfFilesEnabled && sortByNumberOfFiles;
  return boxes;
}

Text UnavailableFormatMessage(const MessageCatalogue& catalogue, int format, bool sourceIsFolder) {
  // A format below 10, or a folder source with whatever format, gives the empty text that means
  // accepted.
  if (sourceIsFolder || format < kFirstFolderOnlyFormat) return Text();
  return T("The display format '") + DisplayFormatName(catalogue, format) + T("' is available\r\n") +
         T("only when the source of the text is a folder.");
}

}  // namespace quenlark
