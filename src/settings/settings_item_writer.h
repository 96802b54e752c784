// Composes a settings file or the state file item by item, in the file's
// three forms, as Windows-1252 text with CR LF line ends.
#pragma once

#include <string>

#include "base/text.h"

namespace quenlark {

class SettingsItemWriter {
 public:
  // A text item between double quotes. A double quote inside the text is
  // written doubled, so that it reads back as one quote instead of ending
  // the text early; texts without quotes are written unchanged.
  void WriteText(TextView text);

  // A number item: a decimal integer without leading blank ("3", "-1").
  void WriteNumber(int value);

  // A check value: 1 for a ticked box, 0 for an unticked one.
  void WriteCheckValue(bool ticked) { WriteNumber(ticked ? 1 : 0); }

  // An option button: -1 when it is set, 0 when not.
  void WriteOptionButton(bool set) { WriteNumber(set ? -1 : 0); }

  // The file's bytes so far.
  const std::string& bytes() const { return bytes_; }

 private:
  void EndLine() { bytes_ += "\r\n"; }

  std::string bytes_;
};

}  // namespace quenlark
