/*
 * Turns the classification of a file into a yes or no for the caller, with a message box for
 * nearly every refusal. A single result code drives everything: it is handed out as the line-end
 * type and also picks the message.
 */
#include "sources/text_file_check.h"

#include "sources/path_utilities.h"
#include "sources/text_classification.h"

namespace quenlark {

bool CheckTextFileForWords(const Text& path, bool& utf8, std::int16_t& lineEndType, OutputBox& output,
                           FrontEnd& frontEnd) {
  output.ClearOutputBox();
  unsigned char firstByte = 32;
  std::int32_t position = 0;
  double percentage = 0;
  // ClassifyTextFile only ever sets this flag to true, so it has to start as false.
  utf8 = false;
  // With threshold 0.0 one anomalous byte is enough: 1 in 1000 bytes gives 0.1 per cent, which is
  // above 0, hence kNotTextFile.
  std::int16_t code =
      ClassifyTextFile(path, kExaminedBytesLimit, firstByte, position, 0.0, percentage, utf8, true);
  // Stored before the test, so after a refusal it holds a failure code and not a line-end type.
  lineEndType = code;
  if (code >= 1 && code <= 3) return true;

  Text text;
  switch (code) {
    // A missing name is refused without a message.
    case kEncodingNoName: return false;
    case kEncodingNotFound: text = U"File " + path + U" not found."; break;
    case kEncodingZeroLength: text = U"File " + path + U" is zero-length."; break;
    case kEncodingPermissionDenied:
      text = U"File " + path + kLineBreak + U" cannot be opened (permission denied).";
      break;
    case kEncodingTinyFile: text = U"File " + path + kLineBreak + U"contains only from 1 to 4 bytes."; break;
    case kEncodingReadFailed: text = U"File " + path + kLineBreak + U"cannot be opened."; break;
    case kRtfFile: text = U"File " + path + kLineBreak + U"is an RTF file."; break;
    case kUnsupportedUnicode:
      text = U"File " + path + kLineBreak + U"is a Unicode file but not UTF-8 encoded.";
      break;
    // Shows its own title and returns, so it does not reach the "Fatal error" message below.
    case kNotTextFile: {
      text = path + kLineBreak + U"is not an ANSI or UTF-8 encoded text file.";
      if (percentage > 0) text += kLineBreak + U"It appears to be a binary file.";
      if (Text advice = PasteAdvice(path, percentage); !advice.empty()) text += kLineBreak + kLineBreak + advice;
      frontEnd.ShowMessage(text, U"Not a text file", MessageIcon::kInformation);
      return false;
    }
    default: return false;
  }
  frontEnd.ShowMessage(text, U"Fatal error", MessageIcon::kInformation);
  return false;
}

}  // namespace quenlark
