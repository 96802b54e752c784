#include "report/listing_box.h"

#include <algorithm>

#include "engine/front_end.h"

namespace quenlark {

void WindowListingBox::AppendText(TextView text) {
  // A full box takes no more; copying its whole text for nothing would make
  // a long listing quadratic.
  if (text.empty() || box_.length() >= OutputBox::kBoxCapacity) return;
  Text joined = box_.text();
  joined += text;
  box_.SetText(joined);
}

void WindowListingBox::Truncate(size_t n) { box_.Truncate(static_cast<int32_t>(n)); }

void UnlimitedListingBox::Changed() {
  if (frontEnd_) frontEnd_->OutputChanged(false);
}

void UnlimitedListingBox::SetText(TextView text) {
  text_.assign(text);
  Changed();
}

void UnlimitedListingBox::AppendText(TextView text) {
  text_ += text;
  PrintIfLarge();
  Changed();
}

void UnlimitedListingBox::PrintIfLarge() {
  if (!print_ || text_.size() <= printAbove_) return;
  size_t printed = text_.size() - keep_;
  // A line break's CR and LF go out together.
  while (printed > 0 && text_[printed - 1] == U'\r') --printed;
  if (printed == 0) return;
  print_(TextView(text_).substr(0, printed));
  text_.erase(0, printed);
  printedAny_ = true;
}

void UnlimitedListingBox::PrintEncoded(std::string_view encoded) {
  if (Encoder() == nullptr) return;
  // A CR at the end of the box and the LF that the encoded text starts with
  // are one line break, which prints as the LF alone.
  if (!encoded.empty() && encoded.front() == '\n' && !text_.empty() && text_.back() == U'\r') text_.pop_back();
  if (!text_.empty()) print_(text_);
  text_.clear();
  write_(encoded);
  printedAny_ = true;
  Changed();
}

void UnlimitedListingBox::Truncate(size_t n) {
  text_.resize(std::min(n, text_.size()));
  Changed();
}

void UnlimitedListingBox::OutputToTxb(TextView text) {
  if (full_) return;
  AppendText(text);
}

void UnlimitedListingBox::ClearOutputBox() {
  text_.clear();
  full_ = false;
  Changed();
}

}  // namespace quenlark
