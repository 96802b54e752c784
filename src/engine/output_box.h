// The model of the main window's output box. Every part of the program that
// writes to the box goes through OutputToTxb (append, with the size check) or
// ClearOutputBox; the desktop window shows `text()`. The box holds at most
// kBoxCapacity characters; once an append takes it beyond lngOutputLimit
// without all the text fitting, or it no longer grows, the box reports
// "Textbox is full." once and accepts nothing more until it is cleared.
#pragma once

#include <cstdint>
#include <functional>

#include "base/text.h"

namespace quenlark {

class FrontEnd;

class OutputBox {
 public:
  static constexpr int32_t lngOutputLimit = 65000;
  static constexpr int32_t kBoxCapacity = 65535;

  explicit OutputBox(FrontEnd* frontEnd = nullptr) : frontEnd_(frontEnd) {}
  void SetFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd; }

  const Text& text() const { return text_; }
  int32_t length() const { return static_cast<int32_t>(text_.size()); }
  bool empty() const { return text_.empty(); }

  // Appends `text`, repaints, and watches the limit (see above).
  void OutputToTxb(TextView text);
  // Empties the box and clears `blnOutputWindowFull`.
  void ClearOutputBox();
  // Replaces the whole text (the box's text property is set directly);
  // no size check, the text is cut at kBoxCapacity.
  void SetText(TextView text);
  // Cuts the text to its first n characters.
  void Truncate(int32_t n);

  // Set when the box is full; while it is set OutputToTxb appends nothing.
  bool blnOutputWindowFull = false;
  int32_t lngLastOutputLength = 0;

  // Called when the box becomes full, after "Textbox is full." has been
  // appended; its result is appended too (the folder listing adds its
  // "To this point: " note). May be empty.
  std::function<Text()> fullBoxNote;

 private:
  void Changed(bool repaint);

  FrontEnd* frontEnd_;
  Text text_;
};

}  // namespace quenlark
