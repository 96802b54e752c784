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
