/*
 * Keeps the output text bounded and tells the front end, if one is set, after each edit. An append
 * stores what fits and then tests for fullness; once full, the flag turns later appends away until
 * a clear.
 */
#include "engine/output_box.h"

#include "engine/front_end.h"

namespace quenlark {

void OutputBox::Changed(bool repaint) {
  if (frontEnd_ != nullptr) frontEnd_->OutputChanged(repaint);
}

void OutputBox::OutputToTxb(TextView text) {
  if (blnOutputWindowFull) return;
  // Zero when the text is already at or over capacity, as the unsigned subtraction would otherwise
  // wrap to a huge room.
  size_t room = text_.size() < static_cast<size_t>(kBoxCapacity)
                    ? static_cast<size_t>(kBoxCapacity) - text_.size()
                    : 0;
  bool allFitted = text.size() <= room;
  text_.append(text.substr(0, std::min(room, text.size())));
  Changed(true);
  int32_t length = this->length();
  // The box is full once it holds more than the limit and either no longer
  // grows or could not take the whole text.
  if (length > lngOutputLimit && (length == lngLastOutputLength || !allFitted)) {
    // The cut makes space for the notice: a box at 65535 drops to 65279, and the 20 characters
    // added next bring it to 65299.
    if (length > 1024) text_.resize(text_.size() - 256);
    text_ += U"\r\n\r\nTextbox is full.";
    if (fullBoxNote) text_ += fullBoxNote();
    blnOutputWindowFull = true;
    lngLastOutputLength = this->length();
    Changed(true);
    return;
  }
  lngLastOutputLength = length;
}

void OutputBox::ClearOutputBox() {
  text_.clear();
  blnOutputWindowFull = false;
  Changed(true);
}

void OutputBox::SetText(TextView text) {
  text_.assign(text.substr(0, std::min(text.size(), static_cast<size_t>(kBoxCapacity))));
  Changed(true);
}

void OutputBox::Truncate(int32_t n) {
  if (n >= 0 && static_cast<size_t>(n) < text_.size()) {
    text_.resize(static_cast<size_t>(n));
    Changed(true);
  }
}

}  // namespace quenlark
