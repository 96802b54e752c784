/*
 * Appends items to one byte string in call order; they carry no names, so SettingsItemReader must
 * ask for them in the same sequence.
 */
#include "settings/settings_item_writer.h"

namespace quenlark {

void SettingsItemWriter::WriteText(TextView text) {
  Text quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back(U'"');
  for (char32_t c : text) {
    quoted.push_back(c);
    if (c == U'"') quoted.push_back(U'"');
  }
  quoted.push_back(U'"');
  bytes_ += EncodeWindows1252(quoted);
  EndLine();
}

void SettingsItemWriter::WriteNumber(int value) {
  bytes_ += std::to_string(value);
  EndLine();
}

}  // namespace quenlark
